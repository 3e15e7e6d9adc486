#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The inventory screen behind the bag button; the inventory screens fill it in.
class InventoryManager : public eng::Component, public SingleInstance<InventoryManager> {
public:
    void ShowInventory() { ++shown; }
    int shown = 0;
};

}  // namespace korvun
