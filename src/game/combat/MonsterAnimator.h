#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class GameObject;
}

namespace korvun {

// The animation state machine of a monster figure: a looping default (idle) state and one-shot
// states (attacks) that return to it. Motions are named in the catalogue and drawn by moving,
// scaling and turning the figure's picture.
class MonsterAnimator : public eng::Component {
public:
    eng::GameObject* target = nullptr;  // the moved picture
    std::string defaultState = "breathe";

    // Plays a state from its start; a state that is not a loop returns to the default at its end.
    void Play(const std::string& _state);
    // Back to the default state at its first frame, the picture at rest.
    void ResetToDefault();
    const std::string& state() const { return state_; }
    float stateTime() const { return time_; }

    // Idle loops and one-shot motions the catalogue may name.
    static bool IsIdleMotion(const std::string& _name);
    static bool IsAttackMotion(const std::string& _name);

protected:
    void Update() override;

private:
    void Apply();
    std::string state_ = "breathe";
    float time_ = 0;
    bool rest_ = false;  // the rest pose is known
    eng::Vec3 restPosition_{};
    float restRotation_ = 0;
    eng::Vec3 restScale_{1, 1, 1};
};

}  // namespace korvun
