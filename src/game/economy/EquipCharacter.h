#pragma once
#include <cstdint>

namespace korvun {

// The equipment view of one hero body; so far only its level-gain values.
class EquipCharacter {
public:
    int32_t HPperLevel = 3;
    int32_t STRraiseEachXthLevel = 3;
};

}  // namespace korvun
