#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace korvun {

class Animation;

// A number on screen that can pulse when it changes.
class StatText : public eng::Component {
public:
    eng::Text* text = nullptr;
    Animation* anim = nullptr;  // optional
    // The pulse: the label swells to this scale and back; 1 or less means no pulse.
    float punchScale = 1;
    float punchDuration = 0.25f;
    void SetAnimatedText(const std::string& _text, bool _animate);
    bool pulsing() const { return punching_; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    void SetScale(float s);
    bool punching_ = false;
    float punchT_ = 0;
    float restX_ = 0;  // the label's own x while no pulse moves it
};

}  // namespace korvun
