/*
 * Loads and stores the artefact each hero carries in four slots. Every slot is a byte array with
 * one entry per hero, and Slot and Row pair that array with its saved field. Load repairs what was
 * stored, and Equip checks its arguments before it changes anything.
 */
#include "game/economy/ArtefactEquipping.h"

#include <vector>

#include "engine/platform/Log.h"
#include "game/core/Globals.h"
#include "game/persistence/LoadSave.h"
#include "game/persistence/PlayerRecord.h"

namespace korvun::ArtefactEquipping {

namespace {

// The slot must be 1 to 4, as nothing is checked here: Load counts in that range and Equip tests
// it first.
std::vector<uint8_t>& Slot(int32_t slot) {
    PlayerStats& p = Globals::playerStats;
    std::vector<uint8_t>* all[] = {&p.equippedArtefact1, &p.equippedArtefact2, &p.equippedArtefact3, &p.equippedArtefact4};
    return *all[slot - 1];
}

}  // namespace

// Must list the slots in the same order as Slot, or one slot's bytes would be saved under
// another's key.
const PlayerRecord::Field& Row(int32_t slot) {
    static const PlayerRecord::Field* rows[] = {
        &PlayerRecord::Of(&PlayerStats::equippedArtefact1), &PlayerRecord::Of(&PlayerStats::equippedArtefact2),
        &PlayerRecord::Of(&PlayerStats::equippedArtefact3), &PlayerRecord::Of(&PlayerStats::equippedArtefact4)};
    return *rows[slot - 1];
}

void Load(int32_t _catalogueLength) {
    LoadSave::LoadField(PlayerRecord::Of(&PlayerStats::artefacts), _catalogueLength);
    for (int32_t slot = 1; slot <= 4; ++slot) {
        LoadSave::LoadField(Row(slot));
        std::vector<uint8_t>& v = Slot(slot);
        // A shorter stored array is filled up with 0, an empty slot, and a longer one is cut.
        v.resize(static_cast<size_t>(Globals::NumberOfCharacters), 0);
        for (size_t hero = 0; hero < v.size(); ++hero)
            if (v[hero] > _catalogueLength) {
                eng::Log::Warn("artefacts: slot %d of hero %zu holds artefact %d, past the catalogue of %d; emptied", slot,
                               hero + 1, static_cast<int>(v[hero]), _catalogueLength);
                v[hero] = 0;
            }
    }
}

bool Equip(int32_t _slot, int32_t _hero, int32_t _artefactIndex) {
    // Entries are bytes, so 256 would wrap to 0 in the cast below and empty the slot.
    if (_slot < 1 || _slot > 4 || _hero < 1 || _hero > Globals::NumberOfCharacters || _artefactIndex < 0 ||
        _artefactIndex > 255) {
        eng::Log::Warn("artefacts: slot %d of hero %d cannot take artefact %d; nothing stored", _slot, _hero, _artefactIndex);
        return false;
    }
    std::vector<uint8_t>& v = Slot(_slot);
    v.resize(static_cast<size_t>(Globals::NumberOfCharacters), 0);
    LoadSave::SaveBytesArray(v, Row(_slot).key, _hero, static_cast<uint8_t>(_artefactIndex), true, false);
    return true;
}

}  // namespace korvun::ArtefactEquipping
