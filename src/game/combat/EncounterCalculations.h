#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// The riddle's window; it comes with the encounters.
class SpecialEncounterCalculations : public eng::Component, public SingleInstance<SpecialEncounterCalculations> {
public:
    void Show(Location* _location, SpecialEncounter* _encounter) {
        (void)_location;
        (void)_encounter;
    }
};

}  // namespace korvun
