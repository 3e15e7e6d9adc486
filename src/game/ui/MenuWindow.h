#pragma once
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {
class Button;
class GameObject;
class Image;
}  // namespace eng

namespace korvun {

class FadeScale;
class MenuMoveTo;
class MenuWindowRollout;

// A pop-up panel over a full-screen dimming layer. Its object must stay active: the show and
// hide sequences run on it while the panel and the dimming layer come and go.
class MenuWindow : public eng::Component {
public:
    enum class TweenType : int32_t { none = 0, move = 1, fadeScale = 2, rollOut = 3 };
    using OnMenuWindowAction = std::function<void()>;

    eng::GameObject* fader = nullptr;  // the dimming layer, an image taking every touch behind it
    eng::GameObject* content = nullptr;  // the panel
    eng::Image* contentImage = nullptr;
    eng::Button* closeButton = nullptr;
    TweenType tween = TweenType::fadeScale;
    FadeScale* fadeScaleScript = nullptr;
    MenuMoveTo* moveScript = nullptr;
    korvun::MenuWindowRollout* MenuWindowRollout = nullptr;
    eng::Vec2 onScreenPos;
    float OnStartDisableDelay = 0;  // seconds the panel stays up after creation

    // The dimming layer is active from this call on; the close button waits for the panel.
    void Show(float _delay);
    void Hide(float _delay);
    void FinishShowing();
    void FinishHiding();

    // Show was called and Hide not since: the window is up or coming up.
    bool isOpen() const { return open_; }

protected:
    void Start() override;

private:
    void Prepare(bool withStartDelay);
    void HideAtStart();
    eng::Sequence HideAtStartLater(float wait);
    void ShowNow();
    eng::Sequence ShowLater(float wait);
    void HideNow();
    eng::Sequence HideLater(float wait);
    void SetCloseButton(bool usable);
    void RestoreFaderAlpha();
    void StopPending();

    bool prepared_ = false;
    uint64_t startSeq_ = 0;
    uint64_t showSeq_ = 0;
    uint64_t hideSeq_ = 0;
    float faderAlpha_ = 1;
    bool faderHeld_ = false;  // the dimming layer is transparent until the show delay ends
    bool open_ = false;
};

}  // namespace korvun
