#pragma once
#include "engine/gfx/Curve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/dungeon/Key.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace korvun {

// The flight of a key from where it lies to a door or the key holder.
class MoveKey : public eng::Component {
public:
    Key* key = nullptr;
    eng::Curve ScaleCurve = eng::Curve::Constant(0);
    eng::GameObject* ScaleTransform = nullptr;
    eng::SpriteRenderer* KeySpriteRenderer = nullptr;
    float duration = 0.5f;
    Key::KeyMoveFinished callback;
    eng::Vec3 origPos, destPos, pos;
    eng::Vec3 scale{1, 1, 1};
    eng::Vec3 moveVector;
    float t = 0;

    // _speed is not used: the flight always takes duration.
    void Go(eng::GameObject* _destination, float _speed, eng::GameObject* _parent, int _spriteDepth,
            Key::KeyMoveFinished _callback);

protected:
    void Update() override;
};

}  // namespace korvun
