#pragma once
#include <cstdint>

#include "engine/gfx/Graphic.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

namespace korvun {

// One of the small hero choices of the hero panel: the hero's picture, which selects him.
struct PlayerMenuSlot {
    eng::Image* PlayerImage = nullptr;
    eng::Button* PlayerButton = nullptr;
    eng::Image* lockImage = nullptr;  // stands in for the picture of a locked hero
    eng::Sprite picture;

    // Hero _index (from 1) is selectable, and his picture shown, exactly when he is unlocked.
    void Refresh(int32_t _index);
    bool selectable() const;
};

}  // namespace korvun
