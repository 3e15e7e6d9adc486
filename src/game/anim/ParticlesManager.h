#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace korvun {

class ParticleController;

// Pools of particle effects shared by the dungeon: each play takes a free one from its pool.
class ParticlesManager : public eng::Component {
public:
    static inline ParticlesManager* instance = nullptr;
    ParticlesManager();
    ~ParticlesManager() override;

    std::vector<ParticleController*> locationEnablePS;
    std::vector<ParticleController*> locationEnable2PS;
    std::vector<ParticleController*> monsterDeathPS;
    std::vector<ParticleController*> crateDestroyPS;

    // Plays a free effect of the pool at _pos (world); with every one busy, nothing is shown.
    void PlayParticle(const std::vector<ParticleController*>& _PSarray, eng::Vec3 _pos);
    // The first effect of the pool that is not playing, or nullptr.
    ParticleController* FindPS(const std::vector<ParticleController*>& _PSarray) const;
};

}  // namespace korvun
