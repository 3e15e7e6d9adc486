#include "game/combat/ArtefactsManager.h"

#include <cstddef>
#include <vector>

#include "game/combat/Artefact.h"
#include "game/core/Globals.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/RewardsManager.h"

namespace korvun {

Artefact* ArtefactsManager::DoIHaveArfetact(ArtefactPower _artefactType) const {
    if (!EquipmentManager::instance) return nullptr;
    const PlayerStats& p = Globals::playerStats;
    const size_t hero = static_cast<size_t>(p.selectedChar - 1);
    for (const std::vector<uint8_t>* slot : {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4}) {
        if (hero >= slot->size() || (*slot)[hero] == 0) continue;
        const int32_t index = (*slot)[hero];
        for (Artefact* a : EquipmentManager::instance->artefacts) {
            if (!a || a->index != index) continue;
            const size_t level = static_cast<size_t>(index - 1);
            const bool unlocked = level < p.artefacts.size() && p.artefacts[level] > 0;
            if (unlocked && a->artefactPower == _artefactType) return a;
            break;  // the first artefact with that index decides
        }
    }
    return nullptr;
}

void ArtefactsManager::SetAddedStrengthToPlayer(int32_t _value) {
    if (_value > 0 && addedStrength_ == 0) {
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(_value);
    } else if (_value <= 0 && addedStrength_ >= 0) {
        if (RewardsManager::instance) RewardsManager::instance->RewardStrength(-addedStrength_);
    }
    addedStrength_ = _value;
}

}  // namespace korvun
