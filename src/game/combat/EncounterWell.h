#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// The well's window; it comes with the encounters.
class SpecialEncounterWell : public eng::Component, public SingleInstance<SpecialEncounterWell> {
public:
    void Show(Location* _location) { (void)_location; }
};

}  // namespace korvun
