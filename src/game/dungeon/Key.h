#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace eng {
class GameObject;
}

namespace korvun {

class Location;
class MoveKey;
class Animation;

enum class KeyState { hidden = 0, found = 1, picked = 2 };
enum class DoorState { None = 0, Locked = 1, Unlocked = 2 };

// A door or exit key: rests in its pool, lies on a tile once dropped, flies to its door.
class Key : public eng::Component {
public:
    using KeyMoveFinished = std::function<void(Key*)>;

    MoveKey* MoveScript = nullptr;
    korvun::Animation* Animation = nullptr;
    Location* unlocksLocation = nullptr;
    bool assigned = false;
    KeyState keyState = KeyState::hidden;
    eng::GameObject* OriginalKeyparent = nullptr;

    Location* UnlocksLocation() const { return unlocksLocation; }
    void SetUnlocksLocation(Location* l) { unlocksLocation = l; }
    bool Assigned() const { return assigned; }
    void SetAssigned(bool a) { assigned = a; }
    KeyState GetKeyState() const { return keyState; }
    void SetKeyState(KeyState s) { keyState = s; }

    // Back to the pool: unassigned, hidden, under the original holder.
    void Reset();
    // Lies on the tile with its idle animation.
    void Show(Location* _location);
    void StopAnimation();
};

}  // namespace korvun
