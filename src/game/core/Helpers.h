#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Math.h"

namespace eng {
class Image;
}

namespace korvun {

class Artefact;

// Number formatting, artefact descriptions and picture fitting.
class Helpers {
public:
    // English group separators, no decimals: 1234567 -> "1,234,567".
    static std::string NumberToString(int32_t number);
    // Patterns "#", "#.0", "#.00" (2 or more decimals): no separators, no leading zero, so 0 with
    // no decimals is empty and 0.5 with one decimal is ".5"; halves round to even.
    static std::string NumberToString(float number, int32_t _noOfDecimals);
    // The localised description with chance and strength filled in and any weapon bonus added.
    static std::string ArtefactDescription(const Artefact* _artefact);
    // Shows the sprite and sizes the image so that the sprite keeps its proportions and its longer side
    // fills the longer side of the image's rectangle. Our pictures have no native size, so this form
    // takes them as square; the other form is given the sprite's size.
    static void ApplySprite(eng::Image* _image, const eng::Sprite& _sprite);
    static void ApplySprite(eng::Image* _image, const eng::Sprite& _sprite, eng::Vec2 _spriteSize);
};

}  // namespace korvun
