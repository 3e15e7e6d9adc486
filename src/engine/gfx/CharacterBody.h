#pragma once
#include <array>
#include <string>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

class GameObject;
class Image;

// A dressed figure: a body picture with optional equipment pictures over it, posed by named
// motions. The object this sits on is placed and scaled by its owner; the motions move an inner
// pose object, so they never fight the owner's placement. Sizes and offsets are fractions of the
// object's own rectangle.
class CharacterBody : public Component {
public:
    enum class Layer { body = 0, armour, helmet, shield, weapon };
    static constexpr size_t kLayerCount = 5;

    struct Slot {
        Vec2 offset;        // centre, as a fraction of the rectangle (y up)
        Vec2 size{1, 1};    // fraction of the rectangle
        float rotation = 0; // degrees
    };
    // Where each layer sits; the builder may change these before the first frame.
    std::array<Slot, kLayerCount> slots{{
        {{0, 0}, {1, 1}, 0},             // body
        {{0, -0.12f}, {0.55f, 0.55f}, 0}, // armour
        {{0, 0.36f}, {0.45f, 0.45f}, 0},  // helmet
        {{-0.34f, -0.1f}, {0.45f, 0.45f}, 0},
        {{0.36f, 0.02f}, {0.55f, 0.55f}, 0},
    }};
    // +1 when the figure faces right (a lunge goes right), -1 when it faces left.
    float facing = 1;

    // Sets a layer's picture by name; an empty sprite removes the layer.
    void SetLayer(Layer layer, const Sprite& sprite);
    // Sets a layer by its name ("body", "armour", "helmet", "shield", "weapon"); false when unknown.
    bool SetLayer(const std::string& layerName, const Sprite& sprite);
    const Sprite& layer(Layer l) const { return sprites_[static_cast<size_t>(l)]; }

    // Plays a motion by name: "idle" (breathing, loops), "attack" (lunge and back), "hit" (recoil),
    // "death" (falls over and fades, stays down), "revive" (stands up again). One-shot motions
    // other than death return to idle. An unknown name is logged and ignored; returns false then.
    bool Play(const std::string& motion);
    // Straight back to standing idle, with no transition.
    void ResetToDefault();

    const std::string& motion() const { return motion_; }
    // Standing in idle with no motion offsets (the breathing bob aside).
    bool atRest() const;
    // Lying down after "death".
    bool fallen() const { return motion_ == "death"; }
    GameObject* pose() const { return pose_; }

    // Lengths of the motions, seconds.
    float attackDuration = 0.3f;
    float hitDuration = 0.3f;
    float deathDuration = 0.6f;
    float reviveDuration = 0.5f;
    float idlePeriod = 1.6f;
    // Seconds of breathing after the body last moved, ending on a whole breath; 0 breathes for
    // ever. A still figure draws nothing new, so an idle screen costs no redraws.
    float breathFor = 0;

protected:
    void Awake() override;
    void Update() override;

private:
    void Build();
    void Apply();

    std::array<Sprite, kLayerCount> sprites_{};
    std::array<Image*, kLayerCount> images_{};
    GameObject* pose_ = nullptr;
    std::string motion_ = "idle";
    float t_ = 0;       // time in the current motion
    float idleT_ = 0;   // time of the breathing cycle
    float breathT_ = 0; // time breathing since the last motion
    bool still_ = false;
    // Current pose offsets, fractions of the rectangle and degrees.
    float dx_ = 0, dy_ = 0, rot_ = 0, alpha_ = 1;
    // Where a falling or rising motion started from.
    float fromDy_ = 0, fromRot_ = 0, fromAlpha_ = 1;
};

}  // namespace eng
