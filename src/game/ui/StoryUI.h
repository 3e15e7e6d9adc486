#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace korvun {

struct LocationDef;
struct Treasure;

// Plays a dungeon's story pages; until story playback exists it ends at once.
class StoryUI : public eng::Component {
public:
    void Show(LocationDef* _locationDef, Treasure* _treasure, const std::function<void(Treasure*)>& _callback) {
        (void)_locationDef;
        if (_callback) _callback(_treasure);
    }
};

}  // namespace korvun
