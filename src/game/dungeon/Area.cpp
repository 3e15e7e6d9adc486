/*
 * Picks the pictures, treasures, spells, encounters and monsters of an area by weighted draws. A
 * draw takes a number below the sum of the weights and walks the entries until the running sum
 * passes it. Two helpers share this walk: one over a whole table, one over just the entries that
 * meet a condition. Spells, encounters and monsters are also limited by the current dungeon, which
 * is read from Globals at the moment of the draw.
 */
#include "game/dungeon/Area.h"

#include "engine/time/Random.h"
#include "game/combat/Monster.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Encounter.h"
#include "game/core/Globals.h"
#include "game/economy/LocalQuestManager.h"

namespace korvun {

int LocationDef::Floors() const { return Globals::TestMode ? 1 : FloorsDef; }

namespace {

// Index of the entry hit by one draw over the weights; 0 when nothing can be drawn.
template <class Stream = eng::Random, class Entries, class WeightOf>
int DrawIndex(const Entries& entries, WeightOf weightOf) {
    int sum = 0;
    for (const auto& e : entries) sum += weightOf(e);
    // With weights 10, 40 and 50 the sum is 100: a draw of 9 hits the first entry, 10 to 49 the
    // second and 50 to 99 the third. An entry of weight 0 adds nothing to the running sum, so it
    // is passed over.
    const int a = Stream::Range(0, sum);
    int running = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        running += weightOf(entries[i]);
        if (a < running) return static_cast<int>(i);
    }
    return 0;
}

// The same over the entries that count; -1 when none counts or their weights sum to 0.
template <class Entries, class Counts>
int DrawCountingIndex(const Entries& entries, Counts counts) {
    int sum = 0;
    for (const auto& e : entries)
        if (counts(e)) sum += e.weight;
    if (sum <= 0) return -1;
    const int a = eng::Random::Range(0, sum);
    int running = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!counts(entries[i])) continue;
        running += entries[i].weight;
        if (running > a) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// An empty list also gives 0, so check for entries before using the result as an index.
int Area::FindIndexByWeight(const std::vector<LocationConfig>& _locationArray) {
    return DrawIndex(_locationArray, [](const LocationConfig& e) { return e.weight; });
}

eng::Sprite Area::GetSprite(const std::vector<LocationConfig>& _spriteArray) {
    if (_spriteArray.empty()) return {};
    // Which stone or wall picture a tile wears is a look: it draws from the looks' stream.
    const int i = DrawIndex<eng::LookRandom>(_spriteArray, [](const LocationConfig& e) { return e.weight; });
    return _spriteArray[static_cast<size_t>(i)].locationSprite;
}

Treasure* Area::FindTreasureByWeight(const std::vector<TreasuresInArea>& _array) {
    if (_array.empty()) return nullptr;
    return _array[static_cast<size_t>(DrawIndex(_array, [](const TreasuresInArea& e) { return e.weight; }))].treasure;
}

Treasure* Area::FindTreasureByWeightForShop(const std::vector<TreasuresInArea>& _array) {
    if (_array.empty()) return nullptr;
    // The shop flattens the table into two classes: common and rare.
    auto weightOf = [](const TreasuresInArea& e) { return e.weight < 101 ? 10 : 40; };
    // Weights up to 100 become 10 and those from 101 become 40: a table of 100 and 300 is drawn as
    // 10 and 40. An entry of weight 0, which FindTreasureByWeight passes over, counts as 10 here.
    return _array[static_cast<size_t>(DrawIndex(_array, weightOf))].treasure;
}

Spell* Area::FindSpellByWeight(const std::vector<SpellsInArea>& _array) {
    const int dungeonIndex = Globals::ActualLocationDef ? Globals::ActualLocationDef->index : 1;
    const int i = DrawCountingIndex(_array, [dungeonIndex](const SpellsInArea& e) { return e.minDungNo <= dungeonIndex; });
    return i < 0 ? nullptr : _array[static_cast<size_t>(i)].spell;
}

SpecialEncounter* Area::FindSpecialEncounterByWeight(const std::vector<SpecialEncountersInArea>& _array) {
    // Without a quest manager no slot counts as free. Quest encounters then leave the sum
    // altogether, and their share goes to the other entries.
    const bool questSlotFree = LocalQuestManager::instance && LocalQuestManager::instance->FindSlotForQuest();
    auto counts = [questSlotFree](const SpecialEncountersInArea& e) {
        if (e.minDungNo > Globals::actualDungeon) return false;
        return questSlotFree || !e.specialEncounter || e.specialEncounter->type != SpecialEncounterType::quest;
    };
    const int i = DrawCountingIndex(_array, counts);
    if (i < 0) return nullptr;
    SpecialEncounter* se = _array[static_cast<size_t>(i)].specialEncounter;
    if (!se) return nullptr;
    // Teleports are judged after the draw and give null instead of a second draw, so refusing one
    // does not raise the chances of the rest. With 4 floors, teleport2floors passes on floor 1 but
    // not on 2, and teleportToBottom passes up to floor 3.
    const int floors = Globals::ActualLocationDef ? Globals::ActualLocationDef->Floors() : 1;
    const int floor = Globals::actualDungeonFloor;
    if (Globals::infiniteDungeon) {
        if (se->type == SpecialEncounterType::teleportToBottom) return nullptr;
    } else {
        if (se->type == SpecialEncounterType::teleport2floors && !(floor < floors - 2)) return nullptr;
        if (se->type == SpecialEncounterType::teleportToBottom && !(floor < floors)) return nullptr;
    }
    return se;
}

Monster* Area::FindMonsterByWeight(bool, bool) {
    const int32_t dungeon = Globals::actualDungeon;
    auto eligible = [dungeon](const Monster* m) { return m && m->minDungeon <= dungeon && dungeon <= m->maxDungeon; };
    int sum = 0;
    for (const Monster* m : monsterTemplates)
        if (eligible(m)) sum += m->weight;
    const int r = sum > 0 ? eng::Random::Range(0, sum) : 0;
    // The first kind stands when no eligible kind has a positive weight, even if its own dungeon
    // range does not fit.
    Monster* result = monsterTemplates.empty() ? nullptr : monsterTemplates.front();
    int running = 0;
    for (Monster* m : monsterTemplates) {
        if (!eligible(m)) continue;
        running += m->weight;
        if (running > r) {
            result = m;
            break;
        }
    }
    MonstersManager* mm = MonstersManager::instance;
    if (!mm) return nullptr;
    // A hole in the list: any kind of the whole catalogue that may already appear. The number of
    // draws is capped so that a catalogue without such a kind gives up instead of hanging.
    const int all = static_cast<int>(mm->monsterTemplates.size());
    // Runs only while result is null, and checks minDungeon alone: a kind past its maxDungeon can
    // be taken here.
    for (int tries = 0; !result && all > 0 && tries < 10000; ++tries) {
        Monster* m = mm->monsterTemplates[static_cast<size_t>(eng::Random::Range(0, all))];
        if (m && dungeon >= m->minDungeon) result = m;
    }
    return mm->GetMonsterInstance(result);
}

}  // namespace korvun
