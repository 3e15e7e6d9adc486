#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Artefact;
class ArtefactSlot;
class Equipment;
struct Treasure;

// What a slot holds and which tab is shown; the values are the ones the slots store.
enum class ShownAgenda { treasure = 0, equipment = 1, artefact = 2 };

// One cell of the inventory grid, kept as what it shows so a view or the driver can draw it.
struct InventorySlot {
    int32_t slotIndex = 0;
    ShownAgenda contains = ShownAgenda::treasure;
    Treasure* treasure = nullptr;
    Equipment* equipment = nullptr;
    Artefact* artefact = nullptr;
    ArtefactSlot* artefactSlotForSelection = nullptr;
    bool visible = false;
    bool empty = true;          // nothing to show (a locked artefact, or a cleared slot)
    bool notAvailable = false;  // a locked artefact's mark
    bool interactable = false;  // the detail button
    bool equipped = false;      // drawn with the equipped frame
    bool warning = false;       // the badge: it can be upgraded
    std::string name;
    std::string amountText;
    int32_t amount = 0;
    int32_t row = 0;
    eng::Vec2 position{};

    void Init(int32_t _index);
    void Refresh(ShownAgenda _contains, Treasure* _treasure, Equipment* _equipment, Artefact* _artefact,
                 int32_t _statValue, int32_t _row, int32_t _column, int32_t _categoryOffset,
                 ArtefactSlot* _artefactSlotForSelection);
    void ShowEmpty();
    void ShowEmpty2(int32_t _row, int32_t _column, int32_t _categoryOffset);
    void Reset() { visible = false; }
    void RefreshEquippedStatus();
    void RefreshArtefactEquippedStatus();
    // The tap: opens the item or artefact detail.
    void ShowItemDetail();
    static eng::Vec2 Position(int32_t _row, int32_t _column, int32_t _categoryOffset);
};

// The bag: treasures, equipment grouped by kind, and artefacts, in one scrolling grid.
class InventoryManager : public eng::Component, public SingleInstance<InventoryManager> {
public:
    static constexpr float rowHeight = 100;
    // One placed category label of the equipment tab.
    struct CategoryLabel {
        std::string key;
        eng::Vec2 position{};
    };

    void ShowInventory();
    // 1 equipment, 2 artefacts, 3 treasures; anything else is logged and shows the equipment.
    void ShowInventoryAgenda(int32_t _type);
    void HideInventory();
    void ShowTreasures(bool _openWindow);
    void ShowEquipment(bool _openWindow);
    void ShowArtefacts(bool _openWindow, ArtefactSlot* _slotForSelection);
    void ResetSlots();
    void HideCategoryLabels() { categoryLabels.clear(); }
    void SetButtonsState(bool _state) { tabsInteractable = _state; }
    void RefreshEquippedStates();
    // The owned artefact in the selected hero's slot 1 to 4, or none (also for a stale index).
    static Artefact* ArtefactInSlot(int32_t _slotIndex);

    // The visible slots, in grid order.
    std::vector<const InventorySlot*> VisibleSlots() const;
    // Enough slots for every treasure kind, item and artefact of the catalogues.
    void MakeSlots();

    // Called after the bag changed what it shows, so a view can redraw.
    std::function<void()> changed;
    bool isOpen = false;
    ShownAgenda shownAgenda = ShownAgenda::equipment;
    int32_t lastShown = 1;
    bool tabsInteractable = true;
    std::string titleKey = "UI_menu_bag";  // "Artefacts" on the artefact tab is shown literally
    std::vector<InventorySlot> slots;
    std::vector<CategoryLabel> categoryLabels;
    float contentHeight = 0;
    // Grows with every refill of the grid: the view then takes the new height and scrolls to the top.
    uint32_t layoutRevision = 0;
    // The text shown over an empty grid (a new player owns no treasures), or empty.
    std::string emptyTextKey;
    ArtefactSlot* lastSlotForSelection = nullptr;

private:
    void ResetCursor() { count = row = column = categoryOffset = 0; }
    InventorySlot* NextSlot();
    void ReorganizeScrollView(int32_t _rows, int32_t _categoryOffset);
    int32_t count = 0, row = 0, column = 0, categoryOffset = 0;
};

}  // namespace korvun
