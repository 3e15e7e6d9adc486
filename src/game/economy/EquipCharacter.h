#pragma once
#include <cstdint>
#include <vector>


namespace eng {
class CharacterBody;
}

namespace korvun {

class Equipment;

// The equipment view of one hero body: his level-gain values, and the figure dressed in what he wears.
class EquipCharacter {
public:
    int32_t HPperLevel = 3;
    int32_t STRraiseEachXthLevel = 3;
    eng::CharacterBody* dummy = nullptr;  // the figure; none leaves only the level values
    // The items this hero can wear, by kind, in catalogue order (set where the scene is built).
    std::vector<Equipment*> Helmets, Shields, Armors, Weapons;

    void Init() {}
    // Dresses the figure of hero position _index (from 0) in his armour, helmet, shield slot and weapon.
    void Refresh(int32_t _index);
    // Puts the catalogue item _eqIndex into the weapon hand; a stale or edited index leaves it empty.
    void EquipWeapon(int32_t _eqIndex);
    static Equipment* FindEquipmentByIndex(const std::vector<Equipment*>& _collection, int32_t _index);
};

}  // namespace korvun
