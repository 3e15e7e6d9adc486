#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace korvun {

// Turns its object steadily, for a loading wheel.
class Spin : public eng::Component {
public:
    float degreesPerSecond = -240;

protected:
    void Update() override {
        gameObject()->SetLocalRotation(gameObject()->localRotation() + degreesPerSecond * eng::Time::unscaledDeltaTime);
    }
};

}  // namespace korvun
