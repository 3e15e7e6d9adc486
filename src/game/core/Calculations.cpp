/*
 * Works out the game's balance numbers: monster values, pickups, chest contents, upgrade prices,
 * artefact chance and strength, and sector positions. The functions take the dungeon, floor and
 * player records from Globals and the rest from the manager and Player singletons, with a
 * substitute value where a singleton is absent. Characters, artefacts and equipment are mostly
 * numbered from 1 while the vectors start at 0, hence the subtractions before Entry. Many results
 * are rolled afresh on each call, so a caller that needs the same number twice must keep it.
 */
#include "game/core/Calculations.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/time/Random.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactsManager.h"
#include "game/core/Saturating.h"
#include "game/combat/Monster.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/economy/EquipCharacter.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"

namespace korvun {

namespace {

using eng::Random;

// Halves go to the even neighbour (default rounding mode).
int32_t Nearest(float x) { return SaturatingRound(x); }

// A missing entry of a record array reads as 0 rather than failing.
template <class T>
T Entry(const std::vector<T>& v, int64_t i) {
    // The 64-bit index lets callers widen a number before subtracting 1, so even the lowest
    // int32_t cannot overflow. Number 0 becomes -1 and reads as T{}, which is nullptr for pointer
    // vectors.
    return i >= 0 && i < static_cast<int64_t>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}

int32_t Selected() { return Globals::playerStats.selectedChar - 1; }
float D() { return static_cast<float>(Globals::actualDungeon); }
float F() { return static_cast<float>(Globals::actualDungeonFloor); }
int32_t Double() { return Globals::playerStats.doubleGold ? 2 : 1; }
int32_t Finished() { return Entry(Globals::playerStats.finishedDungeon, Selected()); }
// With 3 dungeons finished by the selected character, dungeon 4 is a first visit and dungeon 3 a
// repeat.
bool FirstTime() { return Finished() < Globals::actualDungeon; }
bool DailyReward() { return TreasureManager::instance && TreasureManager::instance->dailyReward; }

// Dereferences its argument, so callers must rule out null first.
int32_t ArtefactLevel(const Artefact* a) { return Entry(Globals::playerStats.artefacts, int64_t{a->index} - 1); }

const Equipment* CatalogueEquipment(int32_t index) {
    if (!EquipmentManager::instance || index <= 0) return nullptr;
    return Entry(EquipmentManager::instance->equipment, int64_t{index} - 1);
}

int32_t BonusToArtefacts(const Equipment* e) {
    return EquipmentManager::instance ? EquipmentManager::instance->BonusToArtefacts(e) : 0;
}

// Without the hero's records (before the scene has them) a character has the record's defaults.
const EquipCharacter& CharacterRecord(int32_t character) {
    // Static because a reference to it is returned; it also serves numbers out of range and null
    // entries.
    static const EquipCharacter defaults;
    if (!Player::instance) return defaults;
    const EquipCharacter* c = Entry(Player::instance->equipCharacters, int64_t{character} - 1);
    return c ? *c : defaults;
}

float MonsterCoef(const Monster* m, float Monster::*coef) { return m ? m->*coef : 1.0f; }

// Floor division, so that counting multiples also works below zero.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

}  // namespace

// Dungeon and floor come from Globals, not from the unnamed parameters. Dungeon 10, floor 4 gives
// 37 + 7.4 + 2.5 = 46.9, so with hpCoef 1 the roll spans about 35.2 to 58.6; a boss scales the
// centre to 70.35 first.
int32_t Calculations::EnemyHP(const Monster* _monster, int32_t, int32_t, bool _boss) {
    const float hpCoef = MonsterCoef(_monster, &Monster::hpCoef);
    float a = D() * 3.7f;
    a = a + a * F() * 0.05f + 2.5f;
    if (_boss) a *= 1.5f;
    return Nearest(Random::Range(a * 0.75f * hpCoef, a * 1.25f * hpCoef));
}

int32_t Calculations::EnemyStrength(const Monster* _monster, int32_t, int32_t, bool _boss) {
    const float strCoef = MonsterCoef(_monster, &Monster::strCoef);
    const float base = Globals::actualDungeon == 1 ? 0.55f : Globals::actualDungeon == 2 ? 0.85f : 1.2f;
    const float s = D() * 0.8f;
    const float a = base + s + s * F() * 0.05f;
    float r = Random::Range(a * 0.75f * strCoef, a * 1.25f * strCoef);
    if (_boss) r *= 1.25f;
    return r < 1 ? 1 : Nearest(r);
}

int32_t Calculations::EnemyInitiative(const Monster*, int32_t, int32_t, bool) {
    const float a = D() * 0.3f;
    // Up to dungeon 3 the roll peaks at 0.9 * 1.4 = 1.26, so the result is 1; dungeon 4 can reach
    // 1.68, which rounds to 2.
    return Nearest(std::max(Random::Range(a * 0.6f, a * 1.4f), 1.0f));
}

int32_t Calculations::BombPower() {
    float a = D() * 2.75f;
    a = a + a * F() * 0.05f + 4;
    // The spread leans upwards: a centre of 37 (dungeon 10, floor 4) rolls from 33.3 to 44.4.
    return Nearest(Random::Range(a * 0.9f, a * 1.2f));
}

// Neither the monster nor anyone's initiative enters this roll.
bool Calculations::PlayerAttacksFirst(const MonsterLocation*) { return Random::Range(0, 2) == 1; }

int32_t Calculations::MonsterHitStrength(int32_t _strength) { return _strength; }

int32_t Calculations::PlayerHitStrength() { return Globals::actualPlayersStrength; }

int32_t Calculations::GetTreasureAmount(const Treasure* _treasure) {
    if (!_treasure) return 0;
    const float B = static_cast<float>(_treasure->basicAmount);
    const float dbl = static_cast<float>(Double());
    using Type = Treasure::TreasureType;
    switch (_treasure->treasureType) {
        case Type::gold: {
            const float m = Globals::infiniteDungeon ? 1 + F() * 0.075f : 1.0f;
            const float d = Random::Range(0.9f, 1.9f) * D();
            // Doubling happens before the 1 is added: with m = 1, d = 2 and B = 5 the amount is
            // 11, or 21 with doubleGold. The 1 also keeps a zero basicAmount from yielding
            // nothing.
            return 1 + Nearest(m * dbl * std::max(d, 1.0f) * B);
        }
        // Depends on neither dungeon nor doubleGold: 7 to 12 times the basic amount.
        case Type::gems: {
            const float d = Random::Range(0.7f, 1.2f) * 10;
            return Nearest(std::max(d, 1.0f) * B);
        }
        case Type::health: {
            const float d = Random::Range(0.85f, 1.35f) * D();
            return 3 + Nearest(std::max(d, 1.0f) * B);
        }
        case Type::strength: {
            // Grows slowly: dungeon 25 gives a factor between 1.4 and 1.65.
            const float d = D() / 50 * Random::Range(0.8f, 1.3f) + 1;
            return Nearest(std::max(d, 1.0f) * B);
        }
        case Type::material:
            return Nearest(dbl * B);
        default:
            return Nearest(B);
    }
}

int32_t Calculations::GoldFromChest(const Treasure*) {
    const bool daily = DailyReward();
    // A daily reward is scaled by the dungeon after the last finished one, whichever is being
    // played. With 4 finished, d is 5, so the bounds are 10 and 25 plus 10, against 5 and 10 for a
    // repeat of dungeon 5.
    const int32_t d = daily ? Finished() + 1 : Globals::actualDungeon;
    const int32_t gold = FirstTime() || daily ? Random::Range(2 * d, 5 * d) + 10 : Random::Range(d, 2 * d);
    return gold * Double();
}

int32_t Calculations::MaterialFromChest(const Treasure*) {
    const int32_t amount =
        FirstTime() || DailyReward() ? Random::Range(Globals::MaterialPickMin, Globals::MaterialPickMax) : 1;
    return amount * Double();
}

int32_t Calculations::GemsFromChest(const Treasure*) {
    // Repeats yield a single gem, and unlike gold and material, gems ignore doubleGold.
    if (!FirstTime() && !DailyReward()) return 1;
    return Nearest(Random::Range(Globals::GemsPickCoefMin, Globals::GemsPickCoefMax) * 10);
}

// The product is formed in 64 bits, so a huge level cannot wrap before SaturatingAdd narrows it.
// Level 5 costs 80.
int32_t Calculations::CharacterUpgradePrice(int32_t _newLevel) { return SaturatingAdd(0, int64_t{_newLevel} * 16, kStoredIntMin); }

// The character number starts at 1. Level 3 needs 15 + 27 = 42; a character without a level entry
// needs 15.
int32_t Calculations::ExperienceForNextLevel(int32_t _characterIndex) {
    // A level at the top of its range needs the most experience there is, not a wrapped amount.
    return SaturatingAdd(15, int64_t{Entry(Globals::playerStats.level, int64_t{_characterIndex} - 1)} * 9, kStoredIntMin);
}

int32_t Calculations::GainPerLevelInitiative(int32_t, int32_t) { return 1; }

int32_t Calculations::GainPerLevelHP(int32_t _character, int32_t) { return CharacterRecord(_character).HPperLevel; }

int32_t Calculations::GainPerLevelStrength(int32_t _character, int32_t _level, int32_t _byHowMuch) {
    const int64_t every = CharacterRecord(_character).STRraiseEachXthLevel;
    // Also keeps a zero interval from reaching the division in FloorDiv.
    if (_byHowMuch <= 0 || every <= 0) return 0;
    // Multiples of `every` among _level .. _level + _byHowMuch - 1.
    const int64_t first = _level, last = int64_t{_level} + _byHowMuch - 1;
    // Counts the starting level but not the one reached, so consecutive raises neither skip nor
    // repeat a gain. From level 4 by 7 with every = 5, levels 4 to 10 give 2 - 0 = 2.
    return static_cast<int32_t>(FloorDiv(last, every) - FloorDiv(first - 1, every));
}

bool Calculations::MonsterDiedShowTreasure(bool _isBoss) { return !_isBoss && Random::value() < 0.19f; }

int32_t Calculations::WatchAdInGameGold() { return Globals::actualDungeon * 12 + 150; }

// Integer halving keeps the value at 2 through dungeon 5; dungeon 6 is the first to give 3.
int32_t Calculations::Shield() { return Globals::actualDungeon < 4 ? 2 : Globals::actualDungeon / 2; }

int32_t Calculations::EquipUpgradeRequiredGems(const Equipment*, int32_t) { return 0; }

int32_t Calculations::EquipUpgradeRequiredMaterial(const Equipment* _equipment, int32_t _level) {
    const float equipClass = static_cast<float>(_equipment ? _equipment->Class : Equipment{}.Class);
    return Nearest(static_cast<float>(_level) * 0.33f + 5 + equipClass);
}

int32_t Calculations::EquipUpgradeRequiredGold(const Equipment*, int32_t) { return 0; }

float Calculations::ArtefactProbability(const Artefact* _artefact) {
    if (!_artefact) return 10;
    const int32_t L = ArtefactLevel(_artefact);
    // Levels beyond the maximum count as the maximum. Levels 0 and 1 give k below 1 and so the
    // base of 10.
    const int32_t k = L <= Globals::maxArtefactLevel ? L - 1 : Globals::maxArtefactLevel - 1;
    if (k < 1) return 10;
    // Without the artefact controller there is no curve, which reads as 0.
    const float curve = ArtefactsManager::instance
                            ? ArtefactsManager::instance->upgradeCurve.Evaluate(static_cast<float>(k) / 50)
                            : 0.0f;
    // maxProbab is added on top of the base, not a ceiling: a curve value of 0.4 with maxProbab 30
    // gives 22. The clamp keeps a positive maxProbab from being reached in full.
    return std::clamp(curve, 0.0f, 0.99999f) * static_cast<float>(_artefact->maxProbab) + 10;
}

int32_t Calculations::ArtefactStrength(const Artefact* _artefact) {
    if (!_artefact) return 0;
    int32_t s = _artefact->defaultStrength;
    const int32_t L = ArtefactLevel(_artefact);
    if (L > 0) {
        const float levels = static_cast<float>(std::min(L, Globals::maxArtefactLevel));
        // Fractions are dropped, not rounded: coefficient 0.3 at level 5 adds 1. The minimum of 1
        // applies only to artefacts with a level, and before any equipment bonus.
        s += static_cast<int32_t>(std::trunc(_artefact->strengthUpgradeCoef * levels));
        s = std::max(s, 1);
    }
    // The wearer is a zero-based index, so it goes to Entry as it is; -1 means nobody wears the
    // artefact. Weapon and shield can each add a bonus.
    const int32_t wearer = _artefact->weaponBonus ? GetCharacterWithArtefact(_artefact) : -1;
    if (wearer >= 0) {
        const PlayerStats& p = Globals::playerStats;
        for (int32_t index : {int32_t{Entry(p.equippedWeapon, wearer)}, int32_t{Entry(p.equippedShield, wearer)}}) {
            const Equipment* e = CatalogueEquipment(index);
            if (e && e->weaponAddonToArtefact > 0) s += BonusToArtefacts(e);
        }
    }
    return s;
}

int32_t Calculations::GetCharacterWithArtefact(const Artefact* _artefact) {
    if (!_artefact) return -1;
    const PlayerStats& p = Globals::playerStats;
    int32_t result = -1;
    // There is no early exit, so the last match wins: character 0 in the first slot and character
    // 2 in the third give 2.
    for (const std::vector<uint8_t>* slot :
         {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4})
        for (int32_t c = 0; c < Globals::NumberOfCharacters; ++c)
            if (c < static_cast<int32_t>(slot->size()) && (*slot)[static_cast<size_t>(c)] == _artefact->index)
                result = c;
    // Compared with "greater than", as the rule has it: a result equal to the count is kept.
    if (Player::instance && result > static_cast<int32_t>(Player::instance->playerCharacters.size())) result = -1;
    return result;
}

int32_t Calculations::ArtefactUpgradeRequired(const Artefact* _artefact) {
    return _artefact ? ArtefactLevel(_artefact) + 6 : 5;
}

// Rows and columns count from 0, and sectors run left to right, then by rows. If areas were 5
// columns by 6 rows, three across, row 7, column 11 would give 2 + 1 * 3 = 5.
int32_t Calculations::GetSector(int32_t row, int32_t column) {
    return column / Globals::CollumnsInArea + (row / Globals::RowsInArea) * Globals::AreasHorizontal;
}

// Splits the number the way GetSector builds it: remainder for the column, quotient for the row.
// Both coordinates fall as these grow, by one area plus its gap per step; sector 0 lies at half a
// tile minus half an area in x, and the reverse in y.
eng::Vec2 Calculations::GetSectorPosition(int32_t s) {
    const float W = Globals::TileWidth, H = Globals::TileHeight;
    const float AW = W * static_cast<float>(Globals::CollumnsInArea);
    const float AH = H * static_cast<float>(Globals::RowsInArea);
    const float x = W * 0.5f - (AW + Globals::GapBetweenCollumns) * static_cast<float>(s % Globals::AreasHorizontal) -
                    AW * 0.5f;
    const float y = AH * 0.5f - (AH + Globals::GapBetweenRows) * static_cast<float>(s / Globals::AreasHorizontal) -
                    H * 0.5f;
    return {x, y};
}

}  // namespace korvun
