#include "game/anim/ParticlesManager.h"

#include <cassert>

#include "game/anim/ParticleController.h"

namespace korvun {

// Claims the slot here rather than through SingleInstance, whose cast of a half-built object
// trips the undefined-behaviour sanitizer.
ParticlesManager::ParticlesManager() {
    assert(instance == nullptr && "controller created twice");
    instance = this;
}

ParticlesManager::~ParticlesManager() {
    if (instance == this) instance = nullptr;
}

void ParticlesManager::PlayParticle(const std::vector<ParticleController*>& _PSarray, eng::Vec3 _pos) {
    if (_PSarray.empty()) return;
    if (ParticleController* p = FindPS(_PSarray)) p->PlayPS(_pos);
}

ParticleController* ParticlesManager::FindPS(const std::vector<ParticleController*>& _PSarray) const {
    for (ParticleController* p : _PSarray)
        if (p && !p->isPlaying()) return p;
    return nullptr;
}

}  // namespace korvun
