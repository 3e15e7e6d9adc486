#pragma once
#include "engine/scene/Component.h"

namespace korvun {

class Location;

enum class KeyState { idle = 0, lying = 1, carried = 2, flying = 3, used = 4 };
enum class DoorState { locked = 0, unlocked = 1 };

// A door or exit key; its travels between tiles, holders and doors come with the doors.
class Key : public eng::Component {
public:
    Location* unlocksLocation = nullptr;
    KeyState state = KeyState::idle;
    int number = 0;
    void Reset();
};

}  // namespace korvun
