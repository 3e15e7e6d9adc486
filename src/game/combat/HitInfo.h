#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class Text;
}  // namespace eng

namespace korvun {

class FadeMove;
class ParticleController;

// One floating label over a tile: damage numbers and short texts.
class HitInfo : public eng::Component {
public:
    eng::GameObject* rt = nullptr;
    FadeMove* hitFadeMoveScript = nullptr;
    eng::Text* hitFadeMoveText = nullptr;
    std::vector<ParticleController*> hitPS;
    // Font sizes and the offset are given in world units; this scales them to the layer the
    // label lives in (the dungeon grid is laid out in tile units of 150).
    float unitScale = 10.0f;  // layer units per world unit; font size = size × unitScale / 10

    // Labels over the grid are drawn larger than this base so that they read on a phone.
    float fontScale = 1.0f;

    // _sizeScale enlarges this one label (a heavy blow).
    void Go(eng::GameObject* _rt, int _amount, const std::string& _text, bool _largeFont, eng::Color _color, bool _playHitPS,
            float _sizeScale = 1.0f);
    bool showing() const;

protected:
    void Awake() override;
};

}  // namespace korvun
