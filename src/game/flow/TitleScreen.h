#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace korvun {

class Fader;
class ParticleController;

// A title card that fades away into the main menu on a touch.
class TitleScreen : public eng::Component {
public:
    Fader* allScreenFader = nullptr;
    std::vector<ParticleController*> devilEffects;
    void HideTitleScreen();

protected:
    void Start() override;

private:
    void HideTitleAndGo();
};

}  // namespace korvun
