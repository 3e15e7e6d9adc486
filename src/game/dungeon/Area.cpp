#include "game/dungeon/Area.h"

#include "engine/time/Random.h"
#include "game/core/Globals.h"

namespace korvun {

int LocationDef::Floors() const { return Globals::TestMode ? 1 : FloorsDef; }

int Area::FindIndexByWeight(const std::vector<LocationConfig>& _locationArray) {
    int sum = 0;
    for (const auto& e : _locationArray) sum += e.weight;
    const int a = eng::Random::Range(0, sum);
    int running = 0;
    for (size_t i = 0; i < _locationArray.size(); ++i) {
        running += _locationArray[i].weight;
        if (a < running) return static_cast<int>(i);
    }
    return 0;
}

eng::Sprite Area::GetSprite(const std::vector<LocationConfig>& _spriteArray) {
    if (_spriteArray.empty()) return {};
    return _spriteArray[static_cast<size_t>(FindIndexByWeight(_spriteArray))].locationSprite;
}

Treasure* Area::FindTreasureByWeight(const std::vector<TreasuresInArea>&) { return nullptr; }
Treasure* Area::FindTreasureByWeightForShop(const std::vector<TreasuresInArea>&) { return nullptr; }
Spell* Area::FindSpellByWeight(const std::vector<SpellsInArea>&) { return nullptr; }
SpecialEncounter* Area::FindSpecialEncounterByWeight(const std::vector<SpecialEncountersInArea>&) { return nullptr; }

}  // namespace korvun
