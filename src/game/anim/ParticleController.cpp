#include "game/anim/ParticleController.h"

#include "engine/gfx/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace korvun {

void ParticleController::Start() { Init(); }

void ParticleController::Init() {
    // Checking runs only while a play asked for it.
    if (!requested_) SetEnabled(false);
    StartSequence(SilenceAutoPlay());
}

eng::Sequence ParticleController::SilenceAutoPlay() {
    co_await eng::Wait(1.0f);
    // Effects that play on their own from the start are silenced; one asked for keeps playing.
    if (!requested_ && ps && ps->isPlaying()) ps->Stop();
}

bool ParticleController::isPlaying() const { return ps && ps->isPlaying(); }

void ParticleController::PlayPS(eng::Vec3 _pos) {
    requested_ = true;
    gameObject()->SetPosition(_pos);
    if (!ps || ps->isPlaying()) return;
    ps->Play();
    SetEnabled(true);
}

void ParticleController::PlayPSNoUpdate() {
    requested_ = true;
    if (ps) ps->Play();
}

void ParticleController::StopPS() {
    if (ps && ps->isPlaying()) ps->Stop();
    SetEnabled(false);
}

void ParticleController::Play() { PlayPS(gameObject()->position()); }

void ParticleController::Update() {
    if (!isPlaying()) SetEnabled(false);
}

}  // namespace korvun
