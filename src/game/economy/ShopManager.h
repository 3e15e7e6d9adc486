#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The shop with its timed stock.
class ShopManager : public eng::Component, public SingleInstance<ShopManager> {
public:
    void Init() { initialised = true; }
    // Bound to the main menu's shop button; the shop screen fills it in.
    void Show() {}
    bool initialised = false;
};

}  // namespace korvun
