#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace korvun {

// One slot of the shop; the gold offers' first slot pays for a rewarded video.
class ShopSlot : public eng::Component {
public:
    int32_t itemQuantity = 0;
    int32_t bonus = 0;
};

}  // namespace korvun
