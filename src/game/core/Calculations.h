#pragma once
#include <cstdint>

#include "engine/scene/Math.h"

namespace korvun {

class Artefact;
class Equipment;
class Monster;
class MonsterLocation;
struct Treasure;

// The game's numeric formulas: every balancing number comes from here. D is the dungeon being
// played, F its floor; the player's entries are those of the selected character.
class Calculations {
public:
    // Monsters; the row and column are not used.
    static int32_t EnemyHP(const Monster* _monster, int32_t _areaRow, int32_t _areaColumn, bool _boss);
    static int32_t EnemyStrength(const Monster* _monster, int32_t _areaRow, int32_t _areaColumn, bool _boss);
    static int32_t EnemyInitiative(const Monster* _monster, int32_t _areaRow, int32_t _areaColumn, bool _boss);
    static int32_t BombPower();

    // Fights.
    static bool PlayerAttacksFirst(const MonsterLocation* _monsterLocation);
    static int32_t MonsterHitStrength(int32_t _strength);
    static int32_t PlayerHitStrength();

    // Treasures and chests; the chest arguments are not used.
    static int32_t GetTreasureAmount(const Treasure* _treasure);
    static int32_t GoldFromChest(const Treasure* _goldTreasure);
    static int32_t MaterialFromChest(const Treasure* _material);
    static int32_t GemsFromChest(const Treasure* _gem);

    // Character progress; characters are numbered from 1.
    static int32_t CharacterUpgradePrice(int32_t _newLevel);
    static int32_t ExperienceForNextLevel(int32_t _characterIndex);
    static int32_t GainPerLevelInitiative(int32_t _character, int32_t _level);
    static int32_t GainPerLevelHP(int32_t _character, int32_t _level);
    static int32_t GainPerLevelStrength(int32_t _character, int32_t _level, int32_t _byHowMuch);

    // Dungeon.
    static bool MonsterDiedShowTreasure(bool _isBoss);
    static int32_t WatchAdInGameGold();
    static int32_t Shield();

    // Equipment upgrades.
    static int32_t EquipUpgradeRequiredGems(const Equipment* _equipment, int32_t _level);
    static int32_t EquipUpgradeRequiredMaterial(const Equipment* _equipment, int32_t _level);
    static int32_t EquipUpgradeRequiredGold(const Equipment* _equipment, int32_t _level);

    // Artefacts; a null artefact is "no artefact".
    static float ArtefactProbability(const Artefact* _artefact);
    static int32_t ArtefactStrength(const Artefact* _artefact);
    static int32_t GetCharacterWithArtefact(const Artefact* _artefact);
    static int32_t ArtefactUpgradeRequired(const Artefact* _artefact);

    // Sector number of a tile: sectors count from the bottom-left, left to right, band by band.
    static int32_t GetSector(int32_t row, int32_t column);
    // The content position that shows the current sector.
    static eng::Vec2 GetSectorPosition(int32_t _sector);
};

}  // namespace korvun
