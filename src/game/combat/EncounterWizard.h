#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// The wizard's window; it comes with the encounters.
class SpecialEncounterWizard : public eng::Component, public SingleInstance<SpecialEncounterWizard> {
public:
    void Show(Location* _location) { (void)_location; }
};

}  // namespace korvun
