#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace korvun {

// A named clip played on an object; rewinding puts it back to its first frame.
class Animation : public eng::Component {
public:
    std::string clip;
    float time = 0;
    bool playing = false;
    void Play(const std::string& name = {}) {
        if (!name.empty()) clip = name;
        time = 0;
        playing = true;
    }
    void Rewind() {
        time = 0;
        playing = false;
    }
};

}  // namespace korvun
