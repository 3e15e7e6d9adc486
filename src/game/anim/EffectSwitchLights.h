#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class Image;
}

namespace korvun {

// A running light along a row of panels: one lit panel steps on every interval.
class EffectSwitchLights : public eng::Component {
public:
    enum LightState { off = 0, semiOn = 1, on = 2 };

    std::vector<eng::Image*> LightPanels;
    float SpeedInterval = 0.5f;  // seconds per step
    int Step = -1;               // 1 wraps past the last panel to 0; any other step wraps below 0 to the last
    eng::Color ColorLit{1, 1, 1, 1};
    eng::Color ColorSemilit{1, 1, 1, 0.45f};
    eng::Color ColorUnlit{1, 1, 1, 0.1f};

    int indexActual = 0;
    float t = 0;

    // Indexes outside the panel list are ignored.
    void SetLightState(int _index, LightState _state);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace korvun
