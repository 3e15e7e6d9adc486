#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Curve.h"
#include "engine/gfx/Graphic.h"
#include "engine/scene/Math.h"

namespace eng {

// A particle effect drawn at its object: bursts and a steady rate of small pictures that fly,
// fall, grow or shrink and change colour over their lifetime. Simulated once per frame.
class ParticleSystem : public Graphic {
public:
    struct Range {
        float min = 0, max = 0;
    };
    struct Particle {
        Vec2 position;  // in the object's space, or world space with worldSpace
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;  // degrees, anticlockwise
        float angularVelocity = 0;
        Color color;
    };

    // One cycle of emission lasts `duration`; a looping effect starts the next cycle, burst included.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = false;  // plays whenever its object becomes active
    bool useUnscaledTime = false;
    // World-space particles stay where they were emitted when the object moves (trails).
    bool worldSpace = false;
    int maxParticles = 256;

    int burstCount = 0;        // at the start of each cycle
    float rateOverTime = 10;   // per second while emitting

    Range startLifetime{1, 1};
    Range startSpeed{40, 80};  // units per second
    Range startSize{6, 10};    // units
    Range startRotation{0, 0};
    Range angularVelocity{0, 0};  // degrees per second
    // Each particle takes one random blend between the two.
    Color startColorMin{1, 1, 1, 1};
    Color startColorMax{1, 1, 1, 1};

    float shapeRadius = 0;  // particles start anywhere within this circle
    float direction = 90;   // degrees anticlockwise from +x; 90 is up
    float spread = 360;     // width of the cone of directions, degrees

    Vec2 gravity{0, 0};  // units per second squared, y up
    float drag = 0;      // fraction of the speed lost per second

    Curve sizeOverLifetime = Curve::Constant(1);  // factor over normalised age
    Color colorOverLifetimeStart{1, 1, 1, 1};      // factors, blended over normalised age
    Color colorOverLifetimeEnd{1, 1, 1, 1};
    std::string picture;  // a picture name; empty draws filled squares

    // Starts emitting; does nothing while already playing or while the object is inactive.
    void Play();
    // Stops emitting; live particles fade out unless cleared.
    void Stop(bool clear = false);
    void Clear();
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return elapsed_; }

    void Draw(RenderDevice& device, float groupAlpha) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Advance(float dt);
    float TransformScale() const;

    std::vector<Particle> particles_;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace eng
