/*
 * Opens and closes a panel with its dimming layer, each after an optional delay and through the
 * chosen tween. Show and Hide first cancel whatever delay is pending, then run ShowNow or HideNow,
 * either at once or from a sequence whose id is kept. The roll-out reports back through callbacks
 * to FinishShowing and FinishHiding; the other tweens are started and not waited for. The open
 * flag changes at the call itself, not when the motion ends.
 */
#include "game/ui/MenuWindow.h"

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"
#include "engine/time/Random.h"
#include "game/anim/FadeScale.h"
#include "game/audio/SoundManager.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/MenuWindowRollout.h"

namespace korvun {

namespace {
// Id 0 stands for no sequence; the ids are also zeroed when a wait ends or is stopped.
bool Running(uint64_t id) { return id != 0 && eng::Session::current()->scheduler().IsRunning(id); }
}  // namespace

void MenuWindow::Start() {
    if (!prepared_) Prepare(true);
}

// Runs once, from Start or from an earlier Show, whichever comes first. Show passes false because
// it needs the panel hidden at once, not after the start-up wait.
void MenuWindow::Prepare(bool withStartDelay) {
    prepared_ = true;
    if (fader) {
        if (auto* img = fader->GetComponent<eng::Image>()) img->SetEnabled(true);
        fader->SetActive(false);
    }
    if (content) content->SetLocalPosition({onScreenPos.x, onScreenPos.y, content->localPosition().z});
    if (withStartDelay && OnStartDisableDelay > 0) {
        // Spreads the wait by a tenth of a second either way: a delay of 0.5 becomes 0.4 to 0.6.
        const float wait = eng::LookRandom::Range(OnStartDisableDelay - 0.1f, OnStartDisableDelay + 0.1f);
        startSeq_ = StartSequence(HideAtStartLater(wait));
        // With no sequence started, control falls through and the panel is hidden immediately.
        if (startSeq_) return;
    }
    HideAtStart();
}

eng::Sequence MenuWindow::HideAtStartLater(float wait) {
    co_await eng::Wait(wait);
    startSeq_ = 0;
    HideAtStart();
}

void MenuWindow::HideAtStart() {
    if (tween == TweenType::rollOut) {
        // The roll-out background stands in for the panel's own picture.
        if (contentImage) contentImage->SetEnabled(false);
        if (content) content->SetActive(false);
        if (MenuWindowRollout) MenuWindowRollout->Init();
    } else {
        if (content) content->SetActive(false);
        if (MenuWindowRollout) {
            eng::GameObject* bgr = MenuWindowRollout->WindowBgrRT ? MenuWindowRollout->WindowBgrRT : MenuWindowRollout->gameObject();
            bgr->SetActive(false);
        }
    }
}

void MenuWindow::SetCloseButton(bool usable) {
    if (closeButton) closeButton->SetInteractable(usable);
}

// Puts back the alpha Show saved, at most once per save; the flag keeps a later call from
// overwriting the layer's alpha with an old value.
void MenuWindow::RestoreFaderAlpha() {
    if (!faderHeld_) return;
    faderHeld_ = false;
    if (auto* img = fader ? fader->GetComponent<eng::Image>() : nullptr) img->SetAlpha(faderAlpha_);
}

void MenuWindow::StopPending() {
    StopSequence(showSeq_);
    StopSequence(hideSeq_);
    showSeq_ = hideSeq_ = 0;
    RestoreFaderAlpha();
}

void MenuWindow::Show(float _delay) {
    // Showing before the first frame (or during the start-up delay) must not be undone later.
    if (!prepared_) {
        Prepare(false);
    } else if (Running(startSeq_)) {
        // Ends the start-up wait early but still does its work, so the window begins from the same
        // hidden state.
        StopSequence(startSeq_);
        startSeq_ = 0;
        HideAtStart();
    }
    // Must come before the alpha is read below: if an earlier Show is still waiting, the layer is
    // transparent, and 0 would be saved as its normal alpha.
    StopPending();
    open_ = true;
    SetCloseButton(false);
    if (fader) fader->SetActive(true);
    // Active but invisible while the delay runs: it already takes the touches.
    if (auto* img = fader ? fader->GetComponent<eng::Image>() : nullptr) {
        faderAlpha_ = img->color().a;
        img->SetAlpha(0);
        faderHeld_ = true;
    }
    if (_delay > 0) {
        showSeq_ = StartSequence(ShowLater(_delay));
        if (showSeq_) return;
    }
    ShowNow();
}

eng::Sequence MenuWindow::ShowLater(float wait) {
    // Waits in real time, unlike the start-up wait.
    co_await eng::WaitReal(wait);
    showSeq_ = 0;
    ShowNow();
}

void MenuWindow::ShowNow() {
    RestoreFaderAlpha();
    switch (tween) {
        case TweenType::none: break;
        case TweenType::move:
            if (moveScript) moveScript->Go(true);
            break;
        case TweenType::fadeScale:
            if (fadeScaleScript) fadeScaleScript->Go(true, {});
            break;
        case TweenType::rollOut:
            if (MenuWindowRollout)
                MenuWindowRollout->Show([this] { FinishShowing(); });
            else
                FinishShowing();
            // Leaves early because the close button becomes usable only in FinishShowing, once the
            // background has unrolled.
            return;
    }
    SetCloseButton(true);
}

void MenuWindow::FinishShowing() {
    if (content) content->SetActive(true);
    SetCloseButton(true);
}

void MenuWindow::Hide(float _delay) {
    SetCloseButton(false);
    if (SoundManager::instance) SoundManager::instance->PlayUITapSound();
    // A window that is closed or closing has nothing more to hide.
    if (!open_) return;
    open_ = false;
    // Read before StopPending, which clears the id. A show still waiting means the panel has not
    // appeared, so only the dimming layer has to go and no closing tween is played.
    const bool neverAppeared = Running(showSeq_);
    StopPending();
    if (neverAppeared) {
        if (fader) fader->SetActive(false);
        return;
    }
    // The window already counts as closed during this wait, so a second Hide returns early, while
    // a new Show cancels the wait.
    if (_delay > 0) {
        hideSeq_ = StartSequence(HideLater(_delay));
        if (hideSeq_) return;
    }
    HideNow();
}

eng::Sequence MenuWindow::HideLater(float wait) {
    co_await eng::WaitReal(wait);
    hideSeq_ = 0;
    HideNow();
}

void MenuWindow::HideNow() {
    switch (tween) {
        case TweenType::none: break;
        case TweenType::move:
            if (moveScript) moveScript->Go(false);
            break;
        case TweenType::fadeScale:
            // The panel shrinks on its own; the dimming layer goes at once.
            if (fadeScaleScript) fadeScaleScript->Go(false, {});
            break;
        case TweenType::rollOut:
            // The content goes first so that it isn't left standing while the background rolls in.
            if (content) content->SetActive(false);
            // The dimming layer stays until the background has rolled in.
            if (MenuWindowRollout)
                MenuWindowRollout->Hide([this] { FinishHiding(); });
            else
                FinishHiding();
            return;
    }
    FinishHiding();
}

void MenuWindow::FinishHiding() {
    if (fader) fader->SetActive(false);
}

}  // namespace korvun
