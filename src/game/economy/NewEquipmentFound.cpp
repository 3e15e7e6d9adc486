/*
 * Holds the state of the found-item window: showing it stores the item and its name text, a short
 * sequence then unlocks the equip action, and equipping passes the item to EquipmentManager.
 * During a run the difference in power is carried over to the live hero. The window is drawn from
 * shown, effectPlaying and equipInteractable, so a method that has altered them ends by calling
 * changed. Equip does nothing until the sequence has set equipInteractable.
 */
#include "game/economy/NewEquipmentFound.h"

#include <algorithm>

#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/anim/ParticleController.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Player.h"
#include "game/core/Globals.h"
#include "game/core/Saturating.h"
#include "game/dungeon/AreaManager.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/RewardsManager.h"

namespace korvun {

std::string NewEquipmentFound::NameOf(const Equipment* _equipment) {
    if (!_equipment || _equipment->description.empty()) return {};
    return eng::Localisation::Has(_equipment->description) ? eng::Localisation::Get(_equipment->description)
                                                           : _equipment->description;
}

void NewEquipmentFound::Show(Equipment* _equipment, bool _playEffect) {
    if (!_equipment) return;
    equipment = _equipment;
    // The item's text, not its key.
    messageText = NameOf(_equipment);
    effectPlaying = _playEffect;
    if (_playEffect && itemEffect) itemEffect->PlayPS(itemEffect->gameObject()->position());
    equipInteractable = false;
    shown = true;
    // A second item within the 0.75 seconds restarts the wait; the older sequence would otherwise
    // unlock the new item too early.
    if (enabling_) StopSequence(enabling_);
    enabling_ = StartSequence(EnableEquipLater());
    if (changed) changed();
}

eng::Sequence NewEquipmentFound::EnableEquipLater() {
    co_await eng::Wait(0.75f);
    // The sequence ends by itself from here, so its id is dropped before Show or Hide could try to
    // stop it.
    enabling_ = 0;
    // An item that went straight into an empty slot is worn already.
    const EquipmentManager* em = EquipmentManager::instance;
    equipInteractable = shown && equipment && !(em && em->IsEquipped(equipment));
    if (changed) changed();
}

void NewEquipmentFound::Hide() {
    if (enabling_) StopSequence(enabling_);
    enabling_ = 0;
    equipInteractable = false;
    effectPlaying = false;
    if (itemEffect) itemEffect->StopPS();
    shown = false;
    if (changed) changed();
}

void NewEquipmentFound::Equip() {
    EquipmentManager* em = EquipmentManager::instance;
    if (!equipInteractable || !equipment || !em) return;
    // Locked before the item is put on, so a second tap does not add the gain twice.
    equipInteractable = false;
    const bool weapon = equipment->equipmentType == Equipment::EquipmentType::weapon;
    // Measured before and after the change, the gain is net of the piece taken off: 12 before and
    // 15 after give 3, and a weaker piece gives a negative gain.
    const int32_t before = weapon ? em->WeaponsPower() : em->ArmorPowerTotal();
    em->EquipEquipment(equipment, itemUpgradeAnim);
    if (SoundManager::instance) SoundManager::instance->PlaySoundEquip();
    const AreaManager* am = AreaManager::instance;
    const bool running = am && am->dungeonRoot && am->dungeonRoot->activeInHierarchy() && Globals::ActualSector;
    if (running && Player::instance) {
        const int32_t gain = (weapon ? em->WeaponsPower() : em->ArmorPowerTotal()) - before;
        if (weapon) {
            AddSaturating(Player::instance->strength, gain, kStoredIntMin);
            if (RewardsManager::instance) RewardsManager::instance->RefreshStrength(true);
        } else {
            // A weaker piece never takes the last hit point.
            Player::instance->HP = std::max(1, SaturatingAdd(Player::instance->HP, gain, kStoredIntMin));
            if (RewardsManager::instance) RewardsManager::instance->RefreshHP(true);
        }
    }
    if (changed) changed();
}

}  // namespace korvun
