#pragma once
#include <functional>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
class Image;
class ParticleSystem;
}  // namespace eng

namespace korvun {

// A pickup icon that flies in a straight line to its counter, spinning, and reports on arrival.
class MoveTowardsObject : public eng::Component {
public:
    using Callback = std::function<void(int)>;

    eng::GameObject* movedTransform = nullptr;  // the spinning icon, hidden on arrival
    eng::Image* sprite = nullptr;
    eng::ParticleSystem* effectPS = nullptr;  // the object stays up until it stops playing

    eng::Vec3 startPos;
    eng::Vec3 endPos;
    eng::Vec3 pos;
    float t = 0;
    float speedKoef = 0;
    float speed = 10;  // world units per second
    Callback callback;
    int value = 0;
    eng::Color col{1, 1, 1, 1};
    bool fadeEffect = false;
    bool playPS = false;
    bool PSfinished = false;
    bool moveFinished = false;

    // Flies _sprite from the source's world position to the destination's and then calls
    // _callback(_value). No distance or no speed arrives at once, within this call.
    void Go(eng::Sprite _sprite, eng::GameObject* _sourceTransform, eng::GameObject* _destTransform, int _value,
            Callback _callback, bool _fadeEffect, bool _playPS, float _speed);

protected:
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float a);
    void Arrive();
    void CheckDone();
    bool played_ = false;
};

}  // namespace korvun
