#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

// Converts between canvas units and the hint layout's own units, in which the bubble's
// distances (YShift, the offsets, the edge margin) are given.
struct TutorialCamera {
    float unit = 120;  // canvas units per layout unit
    // World x, in layout units, of a point on the screen given in canvas units.
    float ScreenToWorldX(float canvasX) const { return (canvasX - eng::kCanvasWidth * 0.5f) / unit; }
};

// Step-by-step hints for a first-time player: a bubble over a darkened screen that points at
// one object, and a button over that object that does what the hint asks. Each hint shows once.
class Tutorial : public eng::Component, public SingleInstance<Tutorial> {
public:
    static constexpr int kHints = 12;

    eng::GameObject* TutorialFader = nullptr;  // darkened overlay, centred on the pivot
    eng::GameObject* Dialog = nullptr;         // the speech bubble
    eng::GameObject* DialogPointerUpper = nullptr;
    eng::GameObject* DialogPointerBottom = nullptr;
    eng::GameObject* Buttons = nullptr;  // parent of the hint buttons, centred on the pivot
    eng::Text* TutorialText = nullptr;
    std::vector<eng::Button*> TutorialButtons;  // hint n at n - 1
    eng::Image* InteractableImg = nullptr;      // shown while the hint's button is not yet usable
    float YShift = 1;
    TutorialCamera cam;
    float TapDelay = 2;
    eng::GameObject* PivotObject = nullptr;
    int TutorialIndex = 0;
    int DividingRow = 5;

    // Scene wiring that is not the hint logic itself.
    eng::GameObject* root = nullptr;  // the tutorial object, shown while a hint is requested
    // Fits the overlay's hole, the buttons and the veil to the pivot's canvas rectangle.
    std::function<void(const eng::Rect& pivotRect)> fitToPivot;
    // Hero panel actions; until the panel has them, the hint presses the pivot itself.
    std::function<void(eng::GameObject* slot)> showItemDetail;
    std::function<void(int hero)> changeCharacter;

    // Loads which hints were shown, one entry per hint button.
    void Init();
    // Shows hint _index after _delay seconds of real time, pointing at _pivotObject, unless it
    // was shown before.
    void EvaluateAndShow(int _index, float _delay, eng::GameObject* _pivotObject);
    void Hide();

    void Button01Tapped();
    void Button02Tapped();
    void Button03Tapped();
    void Button04Tapped();
    void Button05Tapped();
    void Button06Tapped();
    void Button07Tapped();
    void Button08Tapped();
    void Button09Tapped();
    void Button10Tapped();
    void Button11Tapped();
    void Button12Tapped();
    // The action of hint _index's button.
    void ButtonTapped(int _index);

    // A hint's bubble is on screen.
    bool showing() const;
    // Hints 2 and 4 are requested but have nothing to show.
    static bool Displayed(int _index) { return _index != 2 && _index != 4; }
    static std::string TextKey(int _index);

protected:
    void Awake() override;

private:
    struct Look {
        bool byRow;
        bool flipped;
        float offset;
    };
    static Look LookOf(int _index);
    eng::Sequence ShowLater(float _delay);
    eng::Sequence EnableButtonLater(int _index);
    void Display(int _index);
    void Placement(eng::GameObject* _pivot, bool _flipped, float _offset);
    void SetButtonsState(bool _state);
    void SetObjects(bool _state);
    void PressPivot();

    uint64_t request_ = 0;  // counts requests; a wait acts on the latest one only once
    uint64_t handled_ = 0;
    uint64_t enableSequence_ = 0;
};

}  // namespace korvun
