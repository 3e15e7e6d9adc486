#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/time/Sequence.h"

namespace eng {
class ParticleSystem;
}

namespace korvun {

// Plays one particle effect where it is wanted and notices when it has ended.
class ParticleController : public eng::Component {
public:
    eng::ParticleSystem* ps = nullptr;

    // Moves to _pos (world) and plays, unless already playing: a playing effect is only moved.
    void PlayPS(eng::Vec3 _pos);
    // Plays where it stands, without watching for the end.
    void PlayPSNoUpdate();
    void StopPS();
    // Plays at its own position.
    void Play();
    bool isPlaying() const;
    // Run when first enabled: no checking until a play, and editor auto-play silenced after 1 s.
    void Init();

protected:
    void Start() override;
    void Update() override;

private:
    eng::Sequence SilenceAutoPlay();
    bool requested_ = false;
};

}  // namespace korvun
