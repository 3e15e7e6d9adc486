/*
 * Moves a key's object in a straight line to a target within a fixed time, scaling it by a curve.
 * Go records both ends and enables the component; Update draws, advances t and calls back at the
 * end.
 */
#include "game/dungeon/MoveKey.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

void MoveKey::Go(eng::GameObject* _destination, float, eng::GameObject* _parent, int _spriteDepth,
                 Key::KeyMoveFinished _callback) {
    eng::GameObject* obj = gameObject();
    if (_parent) obj->SetParent(_parent, true);
    obj->sortOrder = _spriteDepth;
    // Read after the parent change, so the flight starts where that leaves the object. Without a
    // destination it stays there, and the callback still comes.
    origPos = pos = obj->position();
    origPos.z = pos.z = 0;
    destPos = _destination ? _destination->position() : origPos;
    destPos.z = 0;
    t = 0;
    callback = std::move(_callback);
    if (key) key->StopAnimation();
    if (ScaleTransform) ScaleTransform->SetLocalScale({1, 1, 1});
    SetEnabled(true);
}

void MoveKey::Update() {
    const float k = std::clamp(t, 0.0f, 1.0f);
    pos = origPos + (destPos - origPos) * k;
    gameObject()->SetPosition(pos);
    const float s = 1 + ScaleCurve.Evaluate(t);
    scale = {s, s, 1};
    if (ScaleTransform) ScaleTransform->SetLocalScale(scale);
    t += eng::Time::deltaTime / duration;
    if (t >= 1) {
        // Switched off before the callback, or a flight started there would be stopped again.
        SetEnabled(false);
        gameObject()->SetPosition(destPos);
        if (ScaleTransform) ScaleTransform->SetLocalScale({1, 1, 1});
        if (callback) {
            auto cb = callback;  // the callback may start another flight
            cb(key);
        }
    }
}

}  // namespace korvun
