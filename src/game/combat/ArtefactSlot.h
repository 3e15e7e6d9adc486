#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class FadeScale;
class ParticleController;

// One of the four artefact slots: shows the equipped artefact and, for slot-fired and count-down
// artefacts, the turns left; a ready slot-fired artefact is tapped here.
class ArtefactSlot : public eng::Component {
public:
    int32_t index = 1;  // 1 to 4
    eng::Image* artefactImage = nullptr;
    eng::Image* emptyImage = nullptr;
    ParticleController* ps1 = nullptr;
    ParticleController* ps2 = nullptr;
    ParticleController* ps3 = nullptr;  // glow while ready
    FadeScale* fadeScaleScript = nullptr;
    eng::Button* slotButton = nullptr;
    eng::Text* artefactCoolDown = nullptr;
    std::vector<eng::Vec2> AreaPositions;  // per hero; empty keeps the slot where it stands

    bool containsClickable() const { return containsClickable_; }
    bool countDown() const { return countDown_; }
    int32_t coolDown() const { return coolDown_; }
    // A slot-fired artefact whose count has ended and waits for a tap.
    bool ready() const { return ready_; }

    void Refresh(bool _refreshedFromInGame);
    void TapArtefactInGame();
    void SelectArtefact();
    void ArtefactFiredEffect();
    void CountDown();
    int32_t firedEffects = 0;  // times the fired sparkles played (shown by the driver)

private:
    void SetInteractable(bool _on);
    void ShowCount(bool _visible);
    bool containsClickable_ = false;
    bool countDown_ = false;
    bool ready_ = false;
    int32_t coolDown_ = 0;
};

}  // namespace korvun
