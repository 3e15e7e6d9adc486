#pragma once
#include <cstdint>

namespace korvun {

// The equipment view of one hero body; so far only its level-gain values.
class EquipCharacter {
public:
    int32_t HPperLevel = 3;
    int32_t STRraiseEachXthLevel = 3;
    // Dressing of the figure; comes with the animation kit and the character screens.
    void Init() {}
    void Refresh(int32_t _index) { (void)_index; }
};

}  // namespace korvun
