#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// Teleport marker and fountain confetti; the encounters fill this in.
class SpecialEncountersManager : public eng::Component, public SingleInstance<SpecialEncountersManager> {
public:
    // A new floor: no marker left standing.
    void ResetAll() {}
    // The fountain heals on the spot; the encounters fill this in.
    void DrinkFromFountain(Location* _location) { (void)_location; }
    // The teleport's marker on its tile; the encounters fill this in.
    void ShowSETeleport(Location* _location, SpecialEncounter* _encounter) {
        (void)_location;
        (void)_encounter;
    }
};

}  // namespace korvun
