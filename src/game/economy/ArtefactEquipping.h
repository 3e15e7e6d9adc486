#pragma once
#include <cstdint>

namespace korvun {

// Which artefact each hero carries in his four slots: the fixed table unless the player chose
// otherwise, kept under "EquippedArtefact1" to "EquippedArtefact4".
namespace ArtefactEquipping {

// Loads the artefact levels (as many as the catalogue holds) and the four slots; a missing key
// gives the default, a stored index outside the catalogue an empty slot with a log line.
void Load(int32_t _catalogueLength);
// Puts the artefact (0 = none) into the hero's slot 1 to 4 and stores it.
bool Equip(int32_t _slot, int32_t _hero, int32_t _artefactIndex);

}  // namespace ArtefactEquipping

}  // namespace korvun
