#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace korvun {

// A burst of particles played at a position.
class ParticleController : public eng::Component {
public:
    int plays = 0;
    void Play() { ++plays; }
};

}  // namespace korvun
