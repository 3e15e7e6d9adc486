#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// The teleport's window; it comes with the encounters.
class SpecialEncounterTeleport : public eng::Component, public SingleInstance<SpecialEncounterTeleport> {
public:
    void Show(Location* _location, SpecialEncounter* _encounter) {
        (void)_location;
        (void)_encounter;
    }
};

}  // namespace korvun
