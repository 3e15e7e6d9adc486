#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/Sequence.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class Animation;
class Artefact;
class ParticleController;
class Equipment;
struct InventorySlot;
struct Treasure;

// One entry of the detail's row of same-kind items.
struct EquipmentMenuSlot {
    Equipment* equipment = nullptr;
    bool visible = false;
    bool interactable = false;
    bool equippedMark = false;

    void Show(Equipment* _equipment);
    void Hide();
    void RefreshEquipmentStatus();
    void SlotClicked();
};

// The detail window of an item or an artefact from the bag: upgrading, equipping, browsing.
class ItemDetail : public eng::Component, public SingleInstance<ItemDetail> {
public:
    static constexpr const char* colorRed = "#FF0000";
    static constexpr const char* colorGreen = "#00FF00";
    static constexpr size_t kListSlots = 12;

    ItemDetail() : EquipmentMenuSlots(kListSlots) {}

    void ShowItemDetail(InventorySlot* _slot);
    void RefreshSelectedEquipment(EquipmentMenuSlot* _slot);
    void Refresh();
    void RefreshEquipStatus();
    void RefreshArtefactDetail(Artefact* _artefact);
    void RefreshArtefactEquipStatus();
    void UpgradeEquipment();
    void UpgradeArtefact();
    void Equip();
    // Puts the shown artefact into the selected hero's slot 1 to 4; out of range is refused.
    bool EquipArtefact(int32_t _artefactSlot);
    // The artefact window's own button: with a slot asking for a choice, puts the artefact
    // there and closes the detail and the bag; otherwise only closes the detail.
    void ArtefactEquipButton();
    void HideItemDetail();
    // An upgrade's effect is still on: the buttons wait for it.
    bool upgrading() const { return upgrading_; }

    // Called after either window changed, so a view can redraw.
    std::function<void()> changed;
    bool itemDetailShown = false;
    bool artefactDetailShown = false;
    InventorySlot* slot = nullptr;
    Equipment* equipment = nullptr;
    Artefact* artefact = nullptr;
    Animation* itemUpgradeAnim = nullptr;
    ParticleController* upgradeEffect = nullptr;
    ParticleController* artefactUpgradeEffect = nullptr;
    std::vector<EquipmentMenuSlot> EquipmentMenuSlots;
    float contentWidth = 0;
    float listSlotWidth = 80;

    // What the equipment window shows.
    int32_t requiredMaterial = 0;
    int32_t heldMaterial = 0;
    bool upgradeInteractable = false;
    bool equipInteractable = false;
    bool closeInteractable = true;
    bool bonusToArtefactsShown = false;
    std::string equipName, equipLevelText, equipClassText, materialText, powerText, bonusToArtefacts, equippedText;

    // What the artefact window shows.
    Treasure* materialForArtefact = nullptr;
    int32_t requiredMaterialArtefact = 0;
    int32_t storageMaterialArtefact = 0;
    bool maxxed = false;
    bool artefactUpgradeInteractable = false;
    bool artefactEquipInteractable = false;
    std::string artefactName, artefactLevelText, artefactDescription, artefactRequiredGold, artefactEquipText;

private:
    // After an upgrade: the close button after 0.5 s, the rest once the effect has ended.
    eng::Sequence UpgradeSequence(ParticleController* _effect, bool _artefact);
    bool upgrading_ = false;
};

}  // namespace korvun
