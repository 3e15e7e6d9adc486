#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;
enum class SpecialEncounterType;

// Confirms a teleport down the dungeon.
class SpecialEncounterTeleport : public eng::Component, public SingleInstance<SpecialEncounterTeleport> {
public:
    void Show(Location* _location, SpecialEncounter* _encounter);
    void TeleportPlayer();
    // Declined: the marker stops, the teleport is used up.
    void Hide();
    // The close control: the teleport stays on its tile.
    void Close();
    // The floor to stand on before the usual step to the next floor, or -1 for no move.
    // The endless dungeon has no last floor: two floors is always two floors down there.
    static int FloorBeforeNext(SpecialEncounterType _type, int _floor, int _floors, bool _endless);

    std::function<void()> changed;
    bool shown = false;
    std::string text;
    Location* location = nullptr;
    SpecialEncounter* encounter = nullptr;
};

}  // namespace korvun
