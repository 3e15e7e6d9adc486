#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// A drink that heals or hurts.
class SpecialEncounterWell : public eng::Component, public SingleInstance<SpecialEncounterWell> {
public:
    void Show(Location* _location);
    void DrinkFormTheWell();
    // Declined: the well is used up.
    void Hide();
    // The close control: the well stays on its tile.
    void Close();
    // The hit points a draw gives: _roll in [0, 1] is the share of base hit points between the
    // rule's ends; a hurt is negative, a heal at least 5.
    static int32_t Effect(bool _hurts, float _roll, int32_t _baseHP);

    std::function<void()> changed;
    bool shown = false;
    int32_t lastEffect = 0;  // what the last drink did to the hit points
    Location* location = nullptr;
};

}  // namespace korvun
