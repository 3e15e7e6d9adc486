/*
 * Poses a layered figure from the time spent in its current motion. Play chooses the motion and
 * notes the pose it starts from, Update turns the elapsed time into offsets, a turn and an alpha,
 * and Apply writes these to the inner pose object and the layer images. Play and SetLayer may come
 * before Awake: SetLayer builds the objects itself, and Play only stores the motion until they
 * exist.
 */
#include "engine/gfx/CharacterBody.h"

#include <cmath>
#include <numbers>

#include "engine/gfx/Image.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Must keep the order of the Layer enum, since an index into this list is cast to a Layer.
const char* const kLayerNames[CharacterBody::kLayerCount] = {"body", "armour", "helmet", "shield", "weapon"};

// Starts and ends with zero speed: 0.25 gives 0.0625 * 2.5, about 0.16, and 0.5 gives 0.5.
float Ease(float p) { return p * p * (3 - 2 * p); }

}  // namespace

void CharacterBody::Awake() { Build(); }

void CharacterBody::Build() {
    // SetLayer may have built the objects before Awake runs, and a second set must not be added.
    if (pose_) return;
    pose_ = gameObject()->AddChild("Pose");
    // Drawn in layer order: the body first, then what it wears, the weapon in front.
    for (size_t i = 0; i < kLayerCount; ++i) {
        GameObject* o = pose_->AddChild(kLayerNames[i]);
        auto* img = o->AddComponent<Image>();
        img->preserveAspect = true;
        img->SetSprite(sprites_[i]);
        o->SetActive(!sprites_[i].empty());
        images_[i] = img;
    }
    Apply();
}

void CharacterBody::SetLayer(Layer layer, const Sprite& sprite) {
    const size_t i = static_cast<size_t>(layer);
    sprites_[i] = sprite;
    Build();
    images_[i]->SetSprite(sprite);
    images_[i]->gameObject()->SetActive(!sprite.empty());
}

bool CharacterBody::SetLayer(const std::string& layerName, const Sprite& sprite) {
    for (size_t i = 0; i < kLayerCount; ++i)
        if (layerName == kLayerNames[i]) {
            SetLayer(static_cast<Layer>(i), sprite);
            return true;
        }
    Log::Warn("CharacterBody: no layer named '%s'", layerName.c_str());
    return false;
}

bool CharacterBody::Play(const std::string& motion) {
    if (motion != "idle" && motion != "attack" && motion != "hit" && motion != "death" && motion != "revive") {
        Log::Warn("CharacterBody: no motion named '%s'", motion.c_str());
        return false;
    }
    // A body on the ground only gets up again (or is reset); it does not swing or flinch.
    if (fallen() && motion != "revive" && motion != "death") return true;
    // A body that stands fully opaque has nothing to rise from, so it goes straight to idle.
    if (motion == "revive" && !fallen() && alpha_ >= 1) {
        ResetToDefault();
        return true;
    }
    if (motion == "death" && fallen()) return true;
    motion_ = motion;
    t_ = 0;
    breathT_ = 0;
    still_ = false;
    if (motion == "idle") dx_ = rot_ = 0, alpha_ = 1;
    // Death and revive blend from the height, turn and alpha of this moment, so a body struck down
    // in mid-motion does not first jump upright.
    fromDy_ = dy_;
    fromRot_ = rot_;
    fromAlpha_ = alpha_;
    if (pose_) Apply();
    return true;
}

void CharacterBody::ResetToDefault() {
    motion_ = "idle";
    t_ = 0;
    idleT_ = 0;
    breathT_ = 0;
    still_ = false;
    dx_ = dy_ = rot_ = 0;
    alpha_ = 1;
    if (pose_) Apply();
}

bool CharacterBody::atRest() const { return motion_ == "idle" && dx_ == 0 && rot_ == 0 && alpha_ == 1; }

void CharacterBody::Update() {
    const float dt = Time::deltaTime;
    t_ += dt;
    // Runs from 0 to 1 and stays there; a duration of zero or less counts as finished at once,
    // without a division by zero.
    auto phase = [this](float d) { return d > 0 ? std::min(1.0f, t_ / d) : 1.0f; };
    auto backToIdle = [this] {
        motion_ = "idle";
        t_ = 0;
        dx_ = rot_ = 0;
        dy_ = 0;
        alpha_ = 1;
        breathT_ = 0;
    };
    if (motion_ == "idle") {
        if (still_) return;
        const float period = idlePeriod > 0 ? idlePeriod : 1.0f;
        breathT_ += dt;
        const float next = std::fmod(idleT_ + dt, period);
        // The cycle time drops only when it wraps: with a period of 1.6, 1.59 + 0.02 becomes 0.01.
        // Stopping just then means the bob is close to zero, so the body comes to rest without a
        // visible jump.
        if (breathFor > 0 && breathT_ >= breathFor && next < idleT_) {
            // The last breath is out: rest until the next motion.
            idleT_ = 0;
            dy_ = 0;
            still_ = true;
            Apply();
            return;
        }
        idleT_ = next;
        dy_ = 0.025f * std::sin(2 * kPi * idleT_ / period);
    } else if (motion_ == "attack") {
        const float p = phase(attackDuration);
        // Zero at both ends and 1 halfway, so the lunge peaks at 0.3 of the width and comes back
        // by itself.
        const float s = std::sin(kPi * p);
        dx_ = facing * 0.3f * s;
        dy_ = 0.05f * s;
        rot_ = -facing * 12 * s;
        if (p >= 1) backToIdle();
    } else if (motion_ == "hit") {
        const float p = phase(hitDuration);
        // One push backwards with three quick shakes on top, which die away as p nears 1.
        dx_ = -facing * (0.16f * std::sin(kPi * p) + 0.04f * std::sin(6 * kPi * p) * (1 - p));
        rot_ = facing * 8 * std::sin(kPi * p);
        dy_ = 0;
        if (p >= 1) backToIdle();
    } else if (motion_ == "death") {
        // There is no return to idle here: the phase stays at 1 and holds the body down until a
        // revive or a reset.
        const float e = Ease(phase(deathDuration));
        dx_ = -facing * 0.1f * e;
        dy_ = Lerp(fromDy_, -0.3f, e);
        rot_ = Lerp(fromRot_, facing * 90, e);
        alpha_ = Lerp(fromAlpha_, 0.35f, e);
    } else if (motion_ == "revive") {
        const float p = phase(reviveDuration);
        const float e = Ease(p);
        dx_ = 0;
        dy_ = Lerp(fromDy_, 0, e);
        rot_ = Lerp(fromRot_, 0, e);
        alpha_ = Lerp(fromAlpha_, 1, e);
        if (p >= 1) backToIdle();
    }
    Apply();
}

void CharacterBody::Apply() {
    GameObject* self = gameObject();
    const Vec2 size = self->size();
    pose_->SetSize(size);
    pose_->SetLocalPosition({dx_ * size.x, dy_ * size.y, 0});
    pose_->SetLocalRotation(rot_);
    for (size_t i = 0; i < kLayerCount; ++i) {
        GameObject* o = images_[i]->gameObject();
        const Slot& s = slots[i];
        o->SetSize({s.size.x * size.x, s.size.y * size.y});
        // Facing also flips the side a layer sits on: on a 200 wide figure the weapon's 0.36 puts
        // it at 72, or at -72 when facing left.
        o->SetLocalPosition({facing * s.offset.x * size.x, s.offset.y * size.y, 0});
        o->SetLocalRotation(facing * s.rotation);
        o->SetLocalScale({facing < 0 ? -1.0f : 1.0f, 1, 1});  // a figure facing left is mirrored
        if (images_[i]->color().a != alpha_) images_[i]->SetAlpha(alpha_);
    }
}

}  // namespace eng
