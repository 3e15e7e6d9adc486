#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "game/economy/Currency.h"

namespace korvun {

struct Treasure;
class Spell;
class SpecialEncounter;
class Monster;
class Equipment;
class Artefact;

// One dungeon of a hero's list.
struct LocationDef {
    struct StoryPlayback {
        eng::Sprite image;
    };
    std::string name;
    int index = 1;
    int FloorsDef = 4;
    Equipment* FoundEquipment = nullptr;
    Artefact* FoundArtefact = nullptr;
    int FoundEquipmentClass = 0;
    std::vector<Monster*> BossMonsters;
    eng::Sprite mainStoryImageLocked;
    eng::Sprite mainStoryImageUnlocked;
    std::vector<StoryPlayback> story;
    int UnlockCharacter = 0;
    // Boss names (resolved into BossMonsters by MonsterCatalogue.Resolve), the found item's id and
    // the found artefact's index (0: none) as the data gives them; resolved against their catalogues.
    std::vector<std::string> bossNames;
    std::string foundEquipmentName;
    int foundArtefactIndex = 0;

    // One floor in test mode.
    int Floors() const;
};

// Pictures, content weights and weighted tables of one menu area.
struct Area {
    struct LocationConfig {
        eng::Sprite locationSprite;
        int weight = 100;
    };
    struct TreasuresInArea {
        Treasure* treasure = nullptr;
        int weight = 100;
    };
    struct SpellsInArea {
        Spell* spell = nullptr;
        int weight = 100;
        int minDungNo = 0;
    };
    struct SpecialEncountersInArea {
        SpecialEncounter* specialEncounter = nullptr;
        int weight = 100;
        int minDungNo = 0;
    };
    struct SpecialLocationsInArea {
        eng::Sprite specialLocationSprite;
        int weight = 100;
        int minFinishedArea = 0, maxFinishedArea = 0;
    };
    enum class Type { normal = 0, dungeon = 1 };

    std::string name;  // localisation key
    std::string key;   // picture prefix, e.g. "crypt"
    eng::Sprite CosmosBgr;
    eng::Sprite EffectDoorOpen, EffectDoorOpenLocal;
    Treasure* SteroidsTreasure = nullptr;
    eng::Sprite stairsUp, stairsDownLocked, stairsDownUnlocked;
    std::vector<LocationConfig> accessibleSpritesDungeon, accessibleUpperWallDungeon, basicSpritesDungeon, upperWalls;
    eng::Sprite bridgeSprite;
    eng::Sprite inGameBottom, inGameTop, StatsBgr;
    std::string OpenDoorClip;
    eng::Sprite WallSpriteCenter, WallSpriteUpperCorner, WallSpriteLowerCorner;
    eng::Sprite LocalDoor, LocalDoorUnlocked;
    eng::Sprite DoorLeftTile, DoorRightTile, DoorLeftTileUnlocked, DoorRightTileUnlocked;
    std::vector<LocationDef> LocationDefinitions;
    bool GenerovatInfinite = false;
    std::vector<Monster*> monsterTemplates;
    std::vector<TreasuresInArea> goldHealthStrengthInArea, gemsInArea, materialsInArea, chestsInArea;
    std::vector<SpellsInArea> spellsInArea;
    std::vector<SpecialEncountersInArea> specialEncounterInArea;
    int weightNothing = 550;
    int weightMonster = 160;
    int weightTreasure = 110;
    int weightSpecEncounter = 8;
    int weightSpell = 10;
    // The main menu's backdrop for this area.
    eng::Sprite backdropSprite;
    // What unlocking this area's hero costs instead of finishing the dungeon that frees him;
    // none: only that dungeon frees him.
    Currency unlockCurrency = Currency::none;
    int unlockAmount = 0;

    static eng::Sprite GetSprite(const std::vector<LocationConfig>& _spriteArray);
    static int FindIndexByWeight(const std::vector<LocationConfig>& _locationArray);
    static Treasure* FindTreasureByWeight(const std::vector<TreasuresInArea>& _array);
    static Treasure* FindTreasureByWeightForShop(const std::vector<TreasuresInArea>& _array);
    static Spell* FindSpellByWeight(const std::vector<SpellsInArea>& _array);
    static SpecialEncounter* FindSpecialEncounterByWeight(const std::vector<SpecialEncountersInArea>& _array);
    // A free figure of a kind chosen by weight among this area's kinds valid for the current
    // dungeon; both arguments are ignored.
    Monster* FindMonsterByWeight(bool _dungeon, bool _boss);
};

// A hero's place in the main menu.
struct MenuArea {
    int index = 0;
    Area* area = nullptr;
    std::string areaName;
};

}  // namespace korvun
