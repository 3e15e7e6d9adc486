#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;
class ArtefactSlot;

// The inventory screen behind the bag button; the inventory screens fill it in.
class InventoryManager : public eng::Component, public SingleInstance<InventoryManager> {
public:
    void ShowInventory() { ++shown; }
    int shown = 0;
    // The owned artefact in the selected hero's slot 1 to 4, or none (also for a stale index).
    static Artefact* ArtefactInSlot(int32_t _slotIndex);
    // The artefact list of the equipment screen; the inventory screens fill these in.
    void HideCategoryLabels() {}
    void ResetSlots() {}
    void ShowArtefacts(bool _openWindow, ArtefactSlot* _slotForSelection) {
        (void)_openWindow;
        lastSlotForSelection = _slotForSelection;
    }
    ArtefactSlot* lastSlotForSelection = nullptr;
};

}  // namespace korvun
