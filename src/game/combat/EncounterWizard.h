#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Location;
class SpecialEncounter;

// Sells the hero one level for gems.
class SpecialEncounterWizard : public eng::Component, public SingleInstance<SpecialEncounterWizard> {
public:
    void Show(Location* _location);
    void Refresh();
    void LevelUp();
    // The close control: the wizard stays on his tile.
    void Close();
    // The gems a level costs at _level with the wizard's discount; never below 1.
    static int32_t Price(int32_t _level, float _discount);

    std::function<void()> changed;  // redraws the window
    float discount = 0.45f;
    int32_t priceForUpgrade = 0;
    int32_t level = 0;
    int32_t gems = 0;
    bool canUpgrade = false;
    bool shown = false;
    Location* location = nullptr;
};

}  // namespace korvun
