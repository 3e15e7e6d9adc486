#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// The imp that offers a rewarded video; its window comes with the encounters.
class ImpWatchAd : public eng::Component, public SingleInstance<ImpWatchAd> {
public:
    void Show(Location* _location) { (void)_location; }
};

}  // namespace korvun
