#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;
class MonsterLocation;

// The special offer met on a tile; its window comes with the offers.
class SpecialOffer : public eng::Component, public SingleInstance<SpecialOffer> {
public:
    void Show(Location* _location, MonsterLocation* _monsterLocation) {
        (void)_location;
        (void)_monsterLocation;
    }
};

}  // namespace korvun
