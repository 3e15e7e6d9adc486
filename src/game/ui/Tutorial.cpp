/*
 * Runs the first-time hints: a request names a hint and an object, and after a delay a bubble
 * appears there with a button that carries out the hint's action. EvaluateAndShow stores the
 * request in PivotObject and TutorialIndex and starts ShowLater, which places the bubble through
 * Display and records the hint through LoadSave. Placement starts a second wait that frees the
 * button after TapDelay. Overlapping requests share those two fields, so the newest wins. Init has
 * to load the states first, since a hint number beyond them is refused.
 */
#include "game/ui/Tutorial.h"

#include <cstdio>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/dungeon/Location.h"
#include "game/persistence/LoadSave.h"

namespace korvun {

namespace {
// The bubble keeps this far (layout units) from either screen edge.
constexpr float kEdgeMargin = 1.25f;
// Adds to YShift on either side of a tile: with YShift 1 the bubble sits 1.2 layout units above or
// below it.
constexpr float kRowOffset = 0.2f;
}  // namespace

void Tutorial::Awake() {
    SetButtonsState(false);
    SetObjects(false);
}

void Tutorial::Init() {
    // With no buttons wired, the count falls back to all twelve hints.
    const int count = TutorialButtons.empty() ? kHints : static_cast<int>(TutorialButtons.size());
    LoadSave::LoadField(PlayerRecord::Of(&PlayerStats::TutorialStates), count);
}

// The number is padded to two digits: hint 3 reads "tutorial_03".
std::string Tutorial::TextKey(int _index) {
    char key[16];
    std::snprintf(key, sizeof key, "tutorial_%02d", _index);
    return key;
}

// A flipped bubble sits below its object, where a positive offset brings it nearer. Hint 1 ends up
// at -1 + 0.28 = -0.72 layout units with YShift 1, which is 86.4 canvas units at 120 per unit.
Tutorial::Look Tutorial::LookOf(int _index) {
    switch (_index) {
        // Below PLAY, over the row of menu buttons it holds back anyway: above, it hid the hero's card.
        case 1: return {false, true, 0.28f};
        case 5:
        case 12: return {false, true, 0.1f};
        // The hero choices sit under the title: above them the bubble would leave the screen.
        case 6:
        case 7:
        case 8: return {false, true, 0.1f};
        // Tile hints: Display picks the side from the tile's row and overwrites the last two
        // values.
        case 9:
        case 10:
        case 11: return {true, false, 0};
        default: return {false, false, 0.1f};  // 3
    }
}

void Tutorial::EvaluateAndShow(int _index, float _delay, eng::GameObject* _pivotObject) {
    std::vector<uint8_t>& states = Globals::playerStats.TutorialStates;
    if (_index < 1 || static_cast<size_t>(_index) > states.size()) {
        eng::Log::Warn("tutorial: no hint %d (there are %zu); not shown", _index, states.size());
        return;
    }
    if (states[static_cast<size_t>(_index - 1)] != 0) return;  // shown before
    // Hints that display nothing may come without an object.
    if (!_pivotObject && Displayed(_index)) {
        eng::Log::Warn("tutorial: hint %d requested without an object to point at; not shown", _index);
        return;
    }
    PivotObject = _pivotObject;
    TutorialIndex = _index;
    // The buttons act on PivotObject, which has just changed, so one left from the previous hint
    // must not stay usable.
    SetButtonsState(false);
    if (root) root->SetActive(true);
    // If a request with a 0.5 s delay is followed 0.3 s later by one with 2 s, the first wait ends
    // at 0.5 s and shows the second hint, ahead of its own delay. The second wait then finds
    // handled_ equal to request_ and does nothing.
    ++request_;
    StartSequence(ShowLater(_delay));
}

eng::Sequence Tutorial::ShowLater(float _delay) {
    co_await eng::WaitReal(_delay);
    // Requests that overlap act on the latest one, once, when the first wait ends; the hint
    // shown is the one recorded, so a superseded hint stays unseen and comes again later.
    if (handled_ == request_) co_return;
    handled_ = request_;
    if (Displayed(TutorialIndex) && !(PivotObject && PivotObject->activeInHierarchy())) {
        // The screen changed during the wait (the player went on): the hint would point at
        // nothing, so it waits for its next request.
        eng::Log::Info("tutorial: hint %d skipped, its object is gone from the screen", TutorialIndex);
        co_return;
    }
    if (!Displayed(TutorialIndex)) {
        // Nothing to show; a bubble left from before has lost its buttons, so it goes too.
        if (showing()) Hide();
        co_return;
    }
    // Hints 2 and 4 have returned by now, so they are not recorded as shown here.
    Display(TutorialIndex);
    LoadSave::SaveBytesArray(Globals::playerStats.TutorialStates, PlayerRecord::Of(&PlayerStats::TutorialStates).key,
                             TutorialIndex, 1, true, false);
}

void Tutorial::Display(int _index) {
    if (!PivotObject) return;
    Look look = LookOf(_index);
    if (look.byRow) {
        const Location* tile = PivotObject->GetComponent<Location>();
        if (!tile) eng::Log::Warn("tutorial: hint %d points at %s, which is no tile; shown above it", _index,
                                  PivotObject->name.c_str());
        // With DividingRow 5, a tile in row 4 has the bubble above it and one in row 5 below.
        // Without a tile it stays above.
        look.flipped = tile && tile->row >= DividingRow;
        look.offset = look.flipped ? -kRowOffset : kRowOffset;
    }
    Placement(PivotObject, look.flipped, look.offset);
    if (TutorialText) TutorialText->SetText(eng::Localisation::Get(TextKey(_index)));
    SetObjects(true);
}

void Tutorial::Placement(eng::GameObject* _pivot, bool _flipped, float _offset) {
    // Restarting the wait here makes TapDelay count from the moment the bubble is placed.
    StopSequence(enableSequence_);
    enableSequence_ = StartSequence(EnableButtonLater(TutorialIndex));

    const eng::Vec3 p = _pivot->position();
    const float unit = cam.unit > 0 ? cam.unit : 1;
    const float px = p.x / unit;
    // The left edge in layout units, negative because x = 0 is the middle. On a canvas 1080 wide
    // with 120 per unit it is -4.5; an object at -4 is only 0.5 from it, so the bubble moves to
    // -3.25. The right side mirrors this.
    const float e = cam.ScreenToWorldX(0);
    float bubbleX = px;
    if (px < 0 && px - e < kEdgeMargin)
        bubbleX = e + kEdgeMargin;
    else if (px >= 0 && -e - px < kEdgeMargin)
        bubbleX = -kEdgeMargin - e;

    if (TutorialFader) TutorialFader->SetPosition(p);
    if (Buttons) Buttons->SetPosition(p);
    if (fitToPivot) fitToPivot(_pivot->CanvasRect());
    const float y = p.y + (_offset + (_flipped ? -YShift : YShift)) * unit;
    if (Dialog) Dialog->SetPosition({bubbleX * unit, y, p.z});
    // The pointers take the object's x, not the bubble's, so they still point at it when the
    // bubble was held off the screen edge.
    for (eng::GameObject* pointer : {DialogPointerUpper, DialogPointerBottom}) {
        if (!pointer) continue;
        const eng::Vec3 at = pointer->position();
        pointer->SetPosition({p.x, at.y, at.z});
        pointer->SetActive(false);
    }
    // A bubble below its object points up, one above it points down.
    if (eng::GameObject* shown = _flipped ? DialogPointerUpper : DialogPointerBottom) shown->SetActive(true);
}

// The index is passed by value, so the wait keeps the hint it was started for.
eng::Sequence Tutorial::EnableButtonLater(int _index) {
    co_await eng::WaitReal(TapDelay);
    enableSequence_ = 0;
    if (_index >= 1 && static_cast<size_t>(_index) <= TutorialButtons.size()) {
        if (eng::Button* b = TutorialButtons[static_cast<size_t>(_index - 1)]) {
            b->SetInteractable(true);
            b->gameObject()->SetActive(true);
        }
    }
    // Goes even when the hint has no button of its own, or the veil would stay up.
    if (InteractableImg) InteractableImg->SetEnabled(false);
}

void Tutorial::SetButtonsState(bool _state) {
    // A button about to become usable belongs to the hint being replaced.
    if (!_state) {
        StopSequence(enableSequence_);
        enableSequence_ = 0;
    }
    if (InteractableImg) InteractableImg->SetEnabled(!_state);
    for (eng::Button* b : TutorialButtons) {
        if (!b) continue;
        b->SetInteractable(_state);
        b->gameObject()->SetActive(_state);
    }
}

// Switching off also ends every running wait, so Hide cancels a hint that is requested but not yet
// on screen, and that hint stays unrecorded. Switching on leaves root alone, because
// EvaluateAndShow has already activated it.
void Tutorial::SetObjects(bool _state) {
    for (eng::GameObject* o : {TutorialFader, Dialog, Buttons})
        if (o) o->SetActive(_state);
    if (TutorialText) TutorialText->SetEnabled(_state);
    if (!_state) {
        // Deactivating the tutorial object ends whatever it was waiting for.
        StopAllSequences();
        enableSequence_ = 0;
        if (root) root->SetActive(false);
    }
}

void Tutorial::Hide() {
    SetButtonsState(false);
    SetObjects(false);
}

bool Tutorial::showing() const { return Dialog && Dialog->activeInHierarchy(); }

// Tries the object as a tile, then as a button, then as an event trigger; the first match takes
// the tap.
void Tutorial::PressPivot() {
    if (!PivotObject || !PivotObject->activeInHierarchy()) return;
    if (auto* tile = PivotObject->GetComponent<Location>()) {
        tile->LocationClicked();
    } else if (auto* button = PivotObject->GetComponent<eng::Button>()) {
        // The click is a direct call, so a disabled or hidden button is filtered out here.
        if (button->interactable && button->isActiveAndEnabled()) button->OnPointerClick();
    } else if (auto* trigger = PivotObject->GetComponent<eng::EventTrigger>()) {
        if (trigger->interactable && trigger->isActiveAndEnabled()) trigger->OnPointerClick();
    } else {
        eng::Log::Warn("tutorial: %s takes no tap", PivotObject->name.c_str());
    }
}

void Tutorial::ButtonTapped(int _index) {
    switch (_index) {
        case 1: Button01Tapped(); break;
        case 2: Button02Tapped(); break;
        case 3: Button03Tapped(); break;
        case 4: Button04Tapped(); break;
        case 5: Button05Tapped(); break;
        case 6: Button06Tapped(); break;
        case 7: Button07Tapped(); break;
        case 8: Button08Tapped(); break;
        case 9: Button09Tapped(); break;
        case 10: Button10Tapped(); break;
        case 11: Button11Tapped(); break;
        case 12: Button12Tapped(); break;
        default: eng::Log::Warn("tutorial: no button for hint %d", _index);
    }
}

// The play button and the dungeon tile do their own thing when pressed.
void Tutorial::Button01Tapped() { PressPivot(); }
void Tutorial::Button02Tapped() { PressPivot(); }
void Tutorial::Button03Tapped() { PressPivot(); }
void Tutorial::Button04Tapped() { PressPivot(); }

// Hint 12 uses this action as well.
void Tutorial::Button05Tapped() {
    if (showItemDetail && PivotObject)
        showItemDetail(PivotObject);
    else
        PressPivot();
}

// Hints 6, 7 and 8 select heroes 2, 3 and 4.
void Tutorial::Button06Tapped() {
    if (changeCharacter)
        changeCharacter(2);
    else
        PressPivot();
}

void Tutorial::Button07Tapped() {
    if (changeCharacter)
        changeCharacter(3);
    else
        PressPivot();
}

void Tutorial::Button08Tapped() {
    if (changeCharacter)
        changeCharacter(4);
    else
        PressPivot();
}

void Tutorial::Button09Tapped() { PressPivot(); }
void Tutorial::Button10Tapped() { PressPivot(); }
void Tutorial::Button11Tapped() { PressPivot(); }
void Tutorial::Button12Tapped() { Button05Tapped(); }

}  // namespace korvun
