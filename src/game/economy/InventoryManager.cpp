#include "game/economy/InventoryManager.h"

#include <set>
#include <tuple>
#include <vector>

#include "engine/platform/Log.h"
#include "game/combat/Artefact.h"
#include "game/core/Globals.h"
#include "game/economy/EquipmentManager.h"

namespace korvun {

Artefact* InventoryManager::ArtefactInSlot(int32_t _slotIndex) {
    const PlayerStats& p = Globals::playerStats;
    const std::vector<uint8_t>* slots[] = {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3,
                                           &p.equippedArtefact4};
    if (_slotIndex < 1 || _slotIndex > 4 || !EquipmentManager::instance) return nullptr;
    const std::vector<uint8_t>& slot = *slots[_slotIndex - 1];
    const size_t hero = static_cast<size_t>(p.selectedChar - 1);
    if (hero >= slot.size() || slot[hero] == 0) return nullptr;
    const std::vector<Artefact*>& all = EquipmentManager::instance->artefacts;
    const size_t at = static_cast<size_t>(slot[hero] - 1);
    if (at >= all.size() || !all[at]) {
        // Asked every turn: say it once per slot and value.
        static std::set<std::tuple<int32_t, size_t, int32_t>> told;
        if (told.insert({_slotIndex, hero, slot[hero]}).second)
            eng::Log::Warn("artefacts: slot %d of hero %zu holds artefact %d, which the catalogue of %zu lacks; the slot is empty",
                           _slotIndex, hero + 1, static_cast<int>(slot[hero]), all.size());
        return nullptr;
    }
    return all[at]->unlocked() ? all[at] : nullptr;
}

}  // namespace korvun
