#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The shop with its timed stock.
class ShopManager : public eng::Component, public SingleInstance<ShopManager> {
public:
    void Init() { initialised = true; }
    bool initialised = false;
};

}  // namespace korvun
