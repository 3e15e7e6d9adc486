/*
 * Simulates a list of short-lived particles and draws them as tinted pictures or squares. Update
 * runs Advance, which ages and moves the live particles and then emits new ones from a steady rate
 * and a burst per cycle; Draw only reads the list. Play and Stop switch emission, while particles
 * already born run out their own lifetime. Emit, Advance and Draw all read worldSpace, so the flag
 * must not change while particles are alive, or their stored positions would be read in the wrong
 * space.
 */
#include "engine/gfx/ParticleSystem.h"

#include <cmath>
#include <numbers>

#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
float Pick(const ParticleSystem::Range& r) { return LookRandom::Range(r.min, r.max); }
Color Blend(Color a, Color b, float t) { return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)}; }
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
void MarkDirty() {
    if (Session* s = Session::current()) s->MarkDirty();
}
}  // namespace

// Averages the absolute scale of the two axes, so a mirrored object still gives a positive size: a
// scale of (-2, 1) yields 1.5.
float ParticleSystem::TransformScale() const {
    Vec2 s = gameObject()->lossyScale();
    return (std::fabs(s.x) + std::fabs(s.y)) * 0.5f;
}

void ParticleSystem::Play() {
    if (!isActiveAndEnabled() || playing_) return;
    playing_ = emitting_ = true;
    // The clock and the carry restart before the first burst, so nothing is left over from an
    // earlier run. Bursts of later cycles come from Advance.
    elapsed_ = 0;
    emitCarry_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    if (particles_.empty()) return;
    particles_.clear();
    MarkDirty();
}

void ParticleSystem::Emit(int count) {
    if (!gameObject()) return;
    const float scale = TransformScale();
    const float worldRot = gameObject()->worldRotation() * kDegToRad;
    const size_t before = particles_.size();
    // At the cap the surplus is dropped and older particles are kept: with 250 alive and a limit
    // of 256, a request for 20 adds 6.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The square root spreads the starts evenly over the disc's area instead of crowding the
        // centre: a random 0.25 gives half the radius, a circle holding a quarter of the area.
        float r = shapeRadius * std::sqrt(LookRandom::value());
        float a = LookRandom::Range(0.0f, 2 * std::numbers::pi_v<float>);
        Vec2 offset{r * std::cos(a), r * std::sin(a)};
        float dir = (direction + LookRandom::Range(-spread * 0.5f, spread * 0.5f)) * kDegToRad;
        float speed = Pick(startSpeed);
        p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
        // The floor keeps the division by lifetime in Draw defined when the range allows zero.
        p.lifetime = std::max(0.001f, Pick(startLifetime));
        p.size = Pick(startSize);
        p.rotation = Pick(startRotation);
        p.angularVelocity = Pick(angularVelocity);
        p.color = Blend(startColorMin, startColorMax, LookRandom::value());
        if (worldSpace) {
            // Fixed in the world from now on, so take the transform's scale and turn once.
            Vec3 w = gameObject()->TransformPoint({offset.x, offset.y, 0});
            p.position = {w.x, w.y};
            float c = std::cos(worldRot), s = std::sin(worldRot);
            p.velocity = Vec2{p.velocity.x * c - p.velocity.y * s, p.velocity.x * s + p.velocity.y * c} * scale;
            p.size *= scale;
        } else {
            p.position = offset;
        }
        particles_.push_back(p);
    }
    if (particles_.size() != before) MarkDirty();
}

void ParticleSystem::Advance(float dt) {
    // World-space velocities were scaled when emitted, so gravity is scaled too and the arc keeps
    // its shape.
    const Vec2 g = worldSpace ? gravity * TransformScale() : gravity;
    // A drag of 2 over 0.1 s keeps 0.8 of the speed; the clamp stops a long step from reversing
    // it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // Survivors slide down over expired particles in their old order; kept never passes the
        // element being read.
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (emitting_) {
        elapsed_ += dt;
        // The fraction is carried between steps: a rate of 10 at 0.016 s adds 0.16 a step, so the
        // seventh step reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += rateOverTime * dt;
        int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n);
        if (elapsed_ >= duration) {
            if (looping && duration > 0) {
                // A long step catches up on each cycle it crossed: 2.5 s elapsed with a duration
                // of 1 emits two bursts and leaves 0.5. The positive duration tested above is what
                // lets this loop end.
                while (elapsed_ >= duration) {
                    elapsed_ -= duration;
                    Emit(burstCount);
                }
            } else {
                emitting_ = false;
            }
        }
    }
    // A finished effect stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    if (!playing_ && particles_.empty()) return;  // idle: nothing to redraw
    const float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    const size_t before = particles_.size();
    Advance(dt);
    if ((dt > 0 && (before > 0 || !particles_.empty())) || before != particles_.size()) MarkDirty();
}

void ParticleSystem::OnEnable() {
    Graphic::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Graphic::OnDisable();
    // The flag must drop here, because Play returns at once while it is set and playOnAwake could
    // not restart the effect.
    playing_ = emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Draw(RenderDevice& device, float groupAlpha) {
    if (particles_.empty()) return;
    const GameObject* obj = gameObject();
    const float scale = worldSpace ? 1.0f : TransformScale();
    const float turn = worldSpace ? 0.0f : obj->worldRotation();
    for (const Particle& p : particles_) {
        const float life = Clamp01(p.age / p.lifetime);
        const float size = p.size * sizeOverLifetime.Evaluate(life) * scale;
        Color c = Multiply(Multiply(p.color, Blend(colorOverLifetimeStart, colorOverLifetimeEnd, life)), color_);
        c.a *= groupAlpha;
        if (size <= 0 || c.a <= 0.001f) continue;
        Vec3 w = worldSpace ? Vec3{p.position.x, p.position.y, 0} : obj->TransformPoint({p.position.x, p.position.y, 0});
        Vec2 centre = WorldToCanvas(w);
        Rect dst{centre.x - size * 0.5f, centre.y - size * 0.5f, size, size};
        // The angle is negated because particles turn anticlockwise while DrawPicture turns
        // clockwise. Filled squares take no angle, so rotation shows only with a picture.
        if (picture.empty())
            device.FillRect(dst, c);
        else
            device.DrawPicture(picture, dst, c, -(p.rotation + turn), false, false, 1.0f);
    }
}

}  // namespace eng
