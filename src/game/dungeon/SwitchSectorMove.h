#pragma once
#include "engine/scene/Component.h"

namespace korvun {

// Horizontal slide of the grid content from one sector to the next.
class SwitchSectorMove : public eng::Component {
public:
    eng::GameObject* rt = nullptr;
    int actualSector = 0;
    // Snaps the mover's bookkeeping to a sector without moving.
    void Reset(int _sectorIndex) { actualSector = _sectorIndex; }
};

}  // namespace korvun
