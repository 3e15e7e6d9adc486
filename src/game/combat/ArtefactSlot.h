#pragma once

namespace korvun {

// One of the four in-game artefact slots; the slots fill this in.
class ArtefactSlot {
public:
    void Refresh(bool _refreshImage) { (void)_refreshImage; }
};

}  // namespace korvun
