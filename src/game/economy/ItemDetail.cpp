/*
 * Runs the detail windows for one piece of equipment or one artefact picked from the bag, keeping
 * their texts and button flags as plain fields for a view to read when the changed callback fires.
 * ShowItemDetail stores the opening slot and its content, and the refresh methods derive the
 * displayed fields from that shared state. An upgrade pays the cost computed by the last refresh,
 * locks the buttons and hands over to UpgradeSequence, which unlocks them in two stages.
 * HideItemDetail works only while the close button is unlocked, and brings the bag slot, the
 * character info and the player up to date.
 */
#include "game/economy/ItemDetail.h"

#include <algorithm>
#include <string>

#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/anim/ParticleController.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Artefact.h"
#include "game/combat/ArtefactSlot.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Saturating.h"
#include "game/core/Helpers.h"
#include "game/economy/ArtefactEquipping.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Treasure.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/CharacterInfo.h"

namespace korvun {

namespace {

using eng::Localisation;

// The label comes from the text key and the value sits inside a rich-text colour tag: a value of 7
// yields the label, then ": <color=#FF5>7</color>".
std::string Stat(const char* _key, const std::string& _value) {
    std::string out = Localisation::Get(_key);
    out += ": <color=#FF5>";
    out += _value;
    out += "</color>";
    return out;
}

std::string Plus(int32_t _value) {
    std::string out(1, '+');
    out += std::to_string(_value);
    return out;
}

// The caller decides whether the requirement is met; this only picks the colour. With 5 required
// and 3 held, _met is false and the label is followed by a red 5 and then "(3)".
std::string Requirement(bool _met, int32_t _required, int32_t _held) {
    std::string out = Localisation::Get("UI_required");
    out += ": <color=";
    out += _met ? ItemDetail::colorGreen : ItemDetail::colorRed;
    out += ">";
    out += std::to_string(_required);
    out += "</color> (";
    out += std::to_string(_held);
    out += ")";
    return out;
}

// Treasure::index counts from 1, the stock list from 0, so index 3 reads m[2]. A null material or
// an index outside the list counts as 0 held. Index 0 needs its own test: it would pass the size
// comparison and then read before the first element.
int32_t HeldMaterial(const Treasure* _material) {
    const auto& m = Globals::playerStats.materials;
    return _material && _material->index >= 1 && static_cast<size_t>(_material->index) <= m.size()
               ? m[static_cast<size_t>(_material->index - 1)]
               : 0;
}

// The key of the hero's new-item flag for that kind; none for kinds the chests never announce.
const char* NewFlagKey(Equipment::EquipmentType _type) {
    switch (_type) {
        case Equipment::EquipmentType::weapon: return "NewWeaponFound";
        case Equipment::EquipmentType::armor: return "NewArmorFound";
        case Equipment::EquipmentType::shield: return "NewShieldFound";
        case Equipment::EquipmentType::helmet: return "NewHelmetFound";
        default: return nullptr;
    }
}

// Tells the view once the operation is over, whichever way it returns.
struct Notify {
    ItemDetail* detail;
    // Runs at scope exit, after the method's last assignment, so the view reads finished state.
    // Refused calls that return early fire it too.
    ~Notify() {
        if (detail->changed) detail->changed();
    }
};

void CountUpgrade() {
    AddSaturating(Globals::playerStats.totalUpgradesPerformed, 1);
    LoadSave::SaveStatistics(true);
}

// The upgrade's burst over the picture, with its sound.
void PlayUpgradeEffect(ParticleController* _effect) {
    if (_effect) _effect->PlayPS(_effect->gameObject()->position());
    if (SoundManager::instance) SoundManager::instance->PlaySoundUpgrade();
}

}  // namespace

// ---- The list of same-kind items ----

void EquipmentMenuSlot::Show(Equipment* _equipment) {
    // The item must be stored first, because RefreshEquipmentStatus compares this field with what
    // is worn.
    equipment = _equipment;
    RefreshEquipmentStatus();
    interactable = true;
    visible = true;
}

// The equipment pointer stays as it was; SlotClicked relies on interactable to ignore a hidden
// entry.
void EquipmentMenuSlot::Hide() {
    interactable = false;
    visible = false;
}

void EquipmentMenuSlot::RefreshEquipmentStatus() {
    EquipmentManager* em = EquipmentManager::instance;
    equippedMark = equipment && em && em->IsEquipped(equipment);
}

void EquipmentMenuSlot::SlotClicked() {
    if (interactable && ItemDetail::instance) ItemDetail::instance->RefreshSelectedEquipment(this);
}

// ---- Opening ----

void ItemDetail::ShowItemDetail(InventorySlot* _slot) {
    Notify notify{this};
    if (!_slot) return;
    // Both the declared content and its pointer are checked before any field is touched, so an
    // unusable slot leaves the previously shown content in place.
    if (_slot->contains == ShownAgenda::artefact && _slot->artefact) {
        slot = _slot;
        artefact = _slot->artefact;
        RefreshArtefactDetail(artefact);
        RefreshArtefactEquipStatus();
        artefactDetailShown = true;
        return;
    }
    if (_slot->contains != ShownAgenda::equipment || !_slot->equipment) return;
    slot = _slot;
    equipment = _slot->equipment;
    // Entries left over from a longer list would otherwise stay visible behind the new ones.
    for (EquipmentMenuSlot& s : EquipmentMenuSlots) s.Hide();
    size_t shown = 0;
    if (EquipmentManager* em = EquipmentManager::instance)
        for (Equipment* e : em->equipment) {
            // The row has kListSlots entries, 12, so further matches are left out. A match shares
            // the opened item's kind, has a level above 0 and belongs to the selected hero.
            if (shown >= EquipmentMenuSlots.size()) break;
            if (e && e->equipmentType == equipment->equipmentType && e->level() > 0 &&
                e->PlayerIndex == Globals::playerStats.selectedChar)
                EquipmentMenuSlots[shown++].Show(e);
        }
    // Slots are 10 apart: three of them at the default width of 80 give 3 * 80 + 2 * 10 = 260.
    // Zero needs its own case because shown is unsigned and shown - 1 would wrap to a huge number.
    contentWidth = shown == 0 ? 0 : static_cast<float>(shown) * listSlotWidth + static_cast<float>(shown - 1) * 10.0f;
    Refresh();
    RefreshEquipStatus();
    itemDetailShown = true;
    // Opening an item counts as having seen the new ones of its kind. The flag is kept per hero:
    // for a weapon and hero 2 the key is "NewWeaponFound2".
    if (const char* key = NewFlagKey(equipment->equipmentType)) {
        std::string flag(key);
        flag += std::to_string(Globals::playerStats.selectedChar);
        LoadSave::SetInt(flag, 0);
        LoadSave::Flush();
    }
}

// Switches the displayed item only. The slot field keeps pointing at the bag slot that opened the
// window, since that is the one HideItemDetail redraws.
void ItemDetail::RefreshSelectedEquipment(EquipmentMenuSlot* _slot) {
    Notify notify{this};
    if (!_slot || !_slot->equipment) return;
    equipment = _slot->equipment;
    Refresh();
    RefreshEquipStatus();
}

// ---- The equipment window ----

void ItemDetail::Refresh() {
    if (!equipment) return;
    const int32_t level = equipment->level();
    // UpgradeEquipment charges this stored number rather than computing it again, so a refresh has
    // to follow whatever changes the item or its level.
    requiredMaterial = Calculations::EquipUpgradeRequiredMaterial(equipment, level);
    heldMaterial = HeldMaterial(equipment->material);
    materialText = Requirement(heldMaterial >= requiredMaterial, requiredMaterial, heldMaterial);
    equipLevelText = Stat("UI_level", std::to_string(level));
    equipClassText = Stat("UI_class", std::to_string(equipment->Class));
    // The catalogue may name an item by a text key or by its English name.
    equipName = equipment->description.empty() || !Localisation::Has(equipment->description)
                    ? equipment->description
                    : Localisation::Get(equipment->description);
    upgradeInteractable = equipment->CanBeUpgraded(false);
    // Weapons and quivers show their power as strength, the other kinds as health.
    const bool strength = equipment->equipmentType == Equipment::EquipmentType::weapon || equipment->IsQuiver();
    powerText = Stat(strength ? "UI_STR_bonus" : "UI_HP_bonus", Plus(EquipmentManager::EquipmentPower(equipment)));
    bonusToArtefactsShown = equipment->weaponAddonToArtefact > 0;
    bonusToArtefacts = bonusToArtefactsShown
                           ? Stat("UI_spells_bonus", Plus(EquipmentManager::BonusToArtefacts(equipment)))
                           : std::string();
}

// Without a manager the item counts as not worn, so the equip button is enabled, but Equip then
// returns without doing anything. The marks in the row are renewed here as well, because equipping
// one item can change the mark of another.
void ItemDetail::RefreshEquipStatus() {
    EquipmentManager* em = EquipmentManager::instance;
    const bool worn = equipment && em && em->IsEquipped(equipment);
    equipInteractable = equipment && !worn;
    equippedText = Localisation::Get(worn ? "UI_equipped" : "UI_equip");
    for (EquipmentMenuSlot& s : EquipmentMenuSlots) s.RefreshEquipmentStatus();
}

void ItemDetail::UpgradeEquipment() {
    Notify notify{this};
    // The button may be stale (a tap after the materials went elsewhere): check again.
    if (upgrading_ || !equipment || !itemDetailShown || !equipment->CanBeUpgraded(false)) return;
    RewardsManager* rm = RewardsManager::instance;
    // Checked before the first payment, so a refusal costs the player nothing.
    if (!rm || !equipment->material) {
        eng::Log::Error("item detail: no rewards manager or no material for %s; nothing upgraded", equipment->id.c_str());
        return;
    }
    closeInteractable = upgradeInteractable = equipInteractable = false;
    // A negative reward takes the material away. This has to come before Refresh, which replaces
    // requiredMaterial with the cost of the next level. The cast is needed because the item holds
    // its material as const.
    rm->RewardMaterials(const_cast<Treasure*>(equipment->material), -requiredMaterial);
    rm->RewardEquipment(equipment);
    CountUpgrade();
    PlayUpgradeEffect(upgradeEffect);
    // The new level and cost show at once; the buttons wait for the effect.
    Refresh();
    RefreshEquipStatus();
    // Locked a second time because Refresh has just set upgradeInteractable and RefreshEquipStatus
    // has set equipInteractable.
    closeInteractable = upgradeInteractable = equipInteractable = false;
    // Artefact strength includes the weapon's bonus.
    if (equipment->weaponAddonToArtefact > 0 && EquipmentManager::instance)
        for (Artefact* a : EquipmentManager::instance->artefacts)
            if (a) a->Refresh();
    upgrading_ = true;
    StartSequence(UpgradeSequence(upgradeEffect, false));
}

// First the close button comes back, so the player may leave while the effect is still playing.
// The remaining buttons follow when it has ended, computed afresh from the stock left after
// paying.
eng::Sequence ItemDetail::UpgradeSequence(ParticleController* _effect, bool _artefact) {
    co_await eng::Wait(0.5f);
    closeInteractable = true;
    if (changed) changed();
    // A null effect ends the wait at once, so an upgrade without a burst cannot leave upgrading_
    // set.
    co_await eng::Until([_effect] { return !_effect || !_effect->isPlaying(); });
    upgrading_ = false;
    if (_artefact) {
        RefreshArtefactDetail(artefact);
        RefreshArtefactEquipStatus();
        if (CharacterInfo::instance) CharacterInfo::instance->Refresh();
    } else {
        Refresh();
        RefreshEquipStatus();
    }
    if (changed) changed();
}

void ItemDetail::Equip() {
    Notify notify{this};
    // The upgrading_ test is needed besides the button flag: choosing another entry of the row
    // during the effect runs RefreshEquipStatus, which may enable the button again.
    if (upgrading_ || !equipment || !EquipmentManager::instance) return;
    EquipmentManager::instance->EquipEquipment(equipment, itemUpgradeAnim);
    if (SoundManager::instance) SoundManager::instance->PlaySoundEquip();
    RefreshEquipStatus();
}

// ---- The artefact window ----

void ItemDetail::RefreshArtefactDetail(Artefact* _artefact) {
    artefact = _artefact;
    if (!artefact) return;
    // The call also fills the required and stored amounts through its arguments. UpgradeArtefact
    // later pays with these three fields.
    materialForArtefact =
        ArtefactsManager::MaterialRequiredForArtefactUpgrade(artefact, requiredMaterialArtefact, storageMaterialArtefact);
    artefactName = artefact->artefactName;
    artefactLevelText = Stat("UI_level", std::to_string(artefact->level()));
    artefactDescription = Helpers::ArtefactDescription(artefact);
    maxxed = artefact->level() >= Globals::maxArtefactLevel;
    // At the highest level there is no next cost to show, so the cost text is emptied and the
    // upgrade button stays off.
    if (maxxed) {
        artefactRequiredGold.clear();
        artefactUpgradeInteractable = false;
        return;
    }
    artefactUpgradeInteractable = ArtefactsManager::CanArtefactBeUpgraded(artefact);
    // The colour follows the same answer as the button, so a green cost and an enabled upgrade go
    // together.
    artefactRequiredGold = Requirement(artefactUpgradeInteractable, requiredMaterialArtefact, storageMaterialArtefact);
}

void ItemDetail::RefreshArtefactEquipStatus() {
    EquipmentManager* em = EquipmentManager::instance;
    // No combat slot is asking for an artefact, so the button merely closes the window and is
    // enabled whatever is worn.
    if (!slot || !slot->artefactSlotForSelection) {
        artefactEquipText = Localisation::Get("UI_ok");
        artefactEquipInteractable = true;
        return;
    }
    const bool worn = em && em->IsArtefactEquipped(artefact);
    artefactEquipText = Localisation::Get(worn ? "UI_equipped" : "UI_equip");
    artefactEquipInteractable = !worn;
}

void ItemDetail::UpgradeArtefact() {
    Notify notify{this};
    if (upgrading_ || !artefact || !artefactDetailShown || !ArtefactsManager::CanArtefactBeUpgraded(artefact)) return;
    RewardsManager* rm = RewardsManager::instance;
    PlayerStats& ps = Globals::playerStats;
    // The level bytes count from 0 and the artefact index from 1, so artefact 3 uses
    // ps.artefacts[2]. For index 0 this wraps to a huge value, which the next test refuses before
    // it is used.
    const size_t at = static_cast<size_t>(artefact->index - 1);
    if (!rm || !materialForArtefact || artefact->index < 1 || at >= ps.artefacts.size()) {
        eng::Log::Error("item detail: artefact %d cannot be upgraded here; nothing paid", artefact->index);
        return;
    }
    closeInteractable = artefactUpgradeInteractable = artefactEquipInteractable = false;
    rm->RewardMaterials(materialForArtefact, -requiredMaterialArtefact);
    // A level is stored in one byte: 4 becomes 5, while 255 stays 255, since 256 would be cut to 0
    // by the cast.
    LoadSave::SaveBytesArray(ps.artefacts, "Artefacts", artefact->index, static_cast<uint8_t>(std::min(ps.artefacts[at] + 1, 255)), true,
                             false);
    // Follows the save because the level text below is read back from the artefact.
    artefact->Refresh();
    CountUpgrade();
    PlayUpgradeEffect(artefactUpgradeEffect);
    // The new level shows at once; the buttons wait for the effect.
    artefactLevelText = Stat("UI_level", std::to_string(artefact->level()));
    // The full RefreshArtefactDetail is left to the sequence, as it would enable the upgrade
    // button again while the effect is playing.
    upgrading_ = true;
    StartSequence(UpgradeSequence(artefactUpgradeEffect, true));
}

bool ItemDetail::EquipArtefact(int32_t _artefactSlot) {
    Notify notify{this};
    if (!artefact || !artefact->unlocked() || _artefactSlot < 1 || _artefactSlot > 4) {
        eng::Log::Warn("item detail: no artefact to put into slot %d", _artefactSlot);
        return false;
    }
    // Moving an artefact from slot 2 to slot 4 first equips index 0, an empty slot, into slot 2
    // and then the artefact's own index into slot 4.
    const int32_t hero = Globals::playerStats.selectedChar;
    // One artefact rides in one slot: leaving the old one empty keeps the hero from firing it twice.
    for (int32_t s = 1; s <= 4; ++s)
        if (s != _artefactSlot && InventoryManager::ArtefactInSlot(s) == artefact) ArtefactEquipping::Equip(s, hero, 0);
    if (!ArtefactEquipping::Equip(_artefactSlot, hero, artefact->index)) return false;
    if (ArtefactsManager::instance) ArtefactsManager::instance->RefreshArtefactsStates();
    RefreshArtefactEquipStatus();
    return true;
}

// ---- Closing ----

void ItemDetail::ArtefactEquipButton() {
    if (upgrading_ || !artefactDetailShown) return;
    ArtefactSlot* asking = slot ? slot->artefactSlotForSelection : nullptr;
    if (!asking) {
        HideItemDetail();
        return;
    }
    // A refused artefact leaves both the detail and the bag open, so the player can choose
    // another.
    if (!EquipArtefact(asking->index)) return;
    if (SoundManager::instance) SoundManager::instance->PlaySoundEquip();
    asking->Refresh(false);
    HideItemDetail();
    // The choice is made: the bag that offered it closes too.
    if (InventoryManager::instance) InventoryManager::instance->HideInventory();
}

void ItemDetail::HideItemDetail() {
    Notify notify{this};
    // Right after an upgrade the close button is locked for half a second, and a close request in
    // that time is dropped.
    if (!closeInteractable || (!itemDetailShown && !artefactDetailShown)) return;
    if (upgradeEffect) upgradeEffect->StopPS();
    if (artefactUpgradeEffect) artefactUpgradeEffect->StopPS();
    // The opening slot shows its content anew (a level may have changed), where it stands.
    if (slot)
        slot->Refresh(slot->contains, slot->treasure, slot->equipment, slot->artefact, slot->amount, slot->row, 0, -1,
                      slot->artefactSlotForSelection);
    if (InventoryManager* inv = InventoryManager::instance) inv->RefreshEquippedStates();
    if (slot && slot->contains == ShownAgenda::equipment) slot->RefreshEquippedStatus();
    if (slot && slot->contains == ShownAgenda::artefact) slot->RefreshArtefactEquippedStatus();
    if (CharacterInfo::instance) CharacterInfo::instance->Refresh();
    // Cleared before Notify fires, so the view finds both windows closed. The item and artefact
    // pointers stay set, which is why the upgrade methods test these flags.
    itemDetailShown = artefactDetailShown = false;
    if (Player::instance) Player::instance->RefreshCharacters(false);
}

}  // namespace korvun
