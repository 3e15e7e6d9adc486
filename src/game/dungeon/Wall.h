#pragma once
#include "engine/gfx/Image.h"
#include "engine/scene/Component.h"

namespace korvun {

enum class WallType { left = 0, right = 1, up = 2, bottom = 3 };

// One wall piece at the edge of a sector.
class Wall : public eng::Component {
public:
    eng::SpriteRenderer* image = nullptr;
    eng::GameObject* rt = nullptr;  // the picture, rotated and mirrored per side
    WallType type = WallType::left;
};

}  // namespace korvun
