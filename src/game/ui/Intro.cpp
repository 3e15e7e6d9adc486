/*
 * Plays the intro as numbered steps and then hands over to the loading. StartIntro launches two
 * sequences: one reveals the skip controls after a delay, the other runs RunStep for each step and
 * polls WaitForButtonDone once a frame in between. A tap only sets NoWaitButtonTapped, which that
 * poll reads. The last step, a skip and a missing intro screen all end in FinishIntro, where
 * finishing_ keeps the ending from running twice.
 */
#include "game/ui/Intro.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/flow/Fader.h"
#include "game/core/Globals.h"
#include "game/flow/Loading.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/UITextTypeWriter.h"

namespace korvun {

namespace {

// This step has no case in RunStep and falls to its default, which ends the intro. A further line
// of text needs its own case and a higher value here.
constexpr int kLastStep = 14;
// Sixty frame times of 1/60 s add up to a hair under 1 in floats.
constexpr float kWaitSlack = 1e-4f;

}  // namespace

void Intro::Awake() {
    if (textCursor) textCursor->SetEnabled(true);
    if (textColonel) textColonel->SetEnabled(false);
}

// Works once per object: later calls return at once. Without a root or a fader it goes straight to
// FinishIntro, so the intro still counts as played and the loading still starts.
void Intro::StartIntro() {
    if (started_) return;
    started_ = true;
    if (!IntroRoot || !faderStart) {
        eng::Log::Error("intro: the scene has no intro screen; loading goes on without it");
        FinishIntro();
        return;
    }
    IntroRoot->SetActive(true);
    faderStart->Go(false, 1.0f, 3.0f);
    // The skip button comes before the screen has fully cleared; the fading black must not eat
    // its taps. It blocks again for the fade out of the intro.
    if (faderStart->fader) faderStart->fader->raycastTarget = false;
    if (SkipButton) SkipButton->SetActive(false);
    if (AllScreenButton) AllScreenButton->SetInteractable(false);
    ShowMusicIcon(Globals::playerStats.music);
    if (Globals::playerStats.music) PlayMusic();
    skipTimer_ = StartSequence(SkipTimer());
    sequence_ = StartSequence(IntroSequence());
}

eng::Sequence Intro::SkipTimer() {
    co_await eng::WaitReal(2.0f);
    // The sequence is about to end by itself, so its handle is cleared and FinishIntro has no
    // stale one to stop.
    skipTimer_ = 0;
    if (finishing_) co_return;
    if (SkipButton) SkipButton->SetActive(true);
    if (AllScreenButton) AllScreenButton->SetInteractable(true);
}

void Intro::SetCursor(bool shown) {
    if (textCursor) textCursor->SetEnabled(shown);
}

void Intro::ShowText(const std::string& key) {
    if (TextTypeWriter)
        TextTypeWriter->Go(eng::Localisation::Get(key));
    else if (textColonel)
        textColonel->SetText(eng::Localisation::Get(key));
    if (textColonel) textColonel->SetEnabled(true);
}

void Intro::RunStep(int s) {
    step_ = s;
    switch (s) {
        case 0:
            if (ScreenImage) ScreenImage->SetActive(true);
            break;
        case 1:
            if (ScreenSynbolsImage) ScreenSynbolsImage->SetActive(true);
            break;
        case 2:
            if (ScreenSynbolsImage) ScreenSynbolsImage->SetActive(false);
            SetCursor(false);
            break;
        // Steps 2 to 7 switch the cursor off and on in turn, each lasting cursorDelay, which makes
        // three blinks.
        case 3: case 5: case 7: SetCursor(true); break;
        case 4: case 6: SetCursor(false); break;
        case 8:
            SetCursor(false);
            if (textColonel) textColonel->SetEnabled(true);
            break;
        case 9:
            if (portraitFrame) portraitFrame->SetActive(true);
            if (imageColonel) imageColonel->SetEnabled(true);
            ShowText("UI_intro_01");
            break;
        case 10: ShowText("UI_intro_02"); break;
        case 11: ShowText("UI_intro_03"); break;
        case 12: ShowText("UI_intro_04"); break;
        case 13: ShowText("UI_intro_05"); break;
        default: FinishIntro(); break;
    }
}

// Time running out ends the wait even while a line is still being typed. A tap during typing only
// completes the line and keeps the elapsed time: tapped 2 s into a 6 s wait, the line stays for
// the other 4 s unless a second tap ends it.
bool Intro::WaitForButtonDone(float s) {
    if (waitElapsed_ + kWaitSlack >= s) return true;
    if (NoWaitButtonTapped) {
        if (!TextTypeWriter || !TextTypeWriter->active()) return true;
        // The first tap completes the line; the wait goes on.
        TextTypeWriter->Finish();
        NoWaitButtonTapped = false;
        return false;
    }
    waitElapsed_ += eng::Time::deltaTime;
    return false;
}

eng::Sequence Intro::IntroSequence() {
    for (int s = 0; s <= kLastStep && !finishing_; ++s) {
        RunStep(s);
        if (s == kLastStep || finishing_) break;
        if (s == 0) {
            co_await eng::WaitReal(0.3f);
            continue;
        }
        // With the default delays an untouched intro lasts about 0.3 + 1 + 6 × 1 + 1.2 + 5 × 6 =
        // 38.5 seconds.
        const float wait = s == 1 ? 1.0f : s <= 7 ? cursorDelay : s == 8 ? FirstDialogDelay : DialogDelay;
        // Drops a tap left over from the step before, such as one made during the fixed wait of
        // step 0, so that it cannot cut this step short.
        NoWaitButtonTapped = false;
        waitElapsed_ = 0;
        while (!WaitForButtonDone(wait)) co_await eng::NextFrame();
    }
    sequence_ = 0;
}

void Intro::FinishIntro() {
    // The skip button and the last step both end here; the loading must start only once.
    if (finishing_) return;
    // Set before anything else, since the step loop and SkipTimer both check it to stop.
    finishing_ = true;
    StopSequence(sequence_);
    StopSequence(skipTimer_);
    sequence_ = skipTimer_ = 0;
    if (SkipButton) SkipButton->SetActive(false);
    if (HurryHint) HurryHint->SetActive(false);
    if (AudioButton) AudioButton->SetActive(false);
    if (AllScreenButton) AllScreenButton->SetInteractable(false);
    // Stored before the fade out, so quitting during the fade does not bring the intro back.
    LoadSave::SetInt("IntroPlayed", 1);
    if (faderStart && faderStart->fader) faderStart->fader->raycastTarget = true;
    // Runs through the fader if there is one and directly otherwise, so the loading starts either
    // way. It captures this, so the object must outlive the fade.
    auto goOn = [this] {
        if (IntroRoot) IntroRoot->SetActive(false);
        if (loading) loading->GoStart();
    };
    if (faderStart)
        faderStart->Go(true, 1.0f, 1.0f, goOn);
    else
        goOn();
}

void Intro::PlayMusic() {
    if (!IntroMusicAS) return;
    // The track is looked up only while the source has no clip; switching the music back on reuses
    // the one already set.
    if (!IntroMusicAS->clip && !introMusicClip.empty()) IntroMusicAS->clip = eng::SoundBank::Shared().Track(introMusicClip);
    if (IntroMusicAS->clip) IntroMusicAS->Play();
}

void Intro::ShowMusicIcon(bool on) {
    if (IntroMusicIcon) IntroMusicIcon->SetSprite(on ? IntroMusicOn : IntroMusicOff);
}

// The music flag alone decides the direction, and sounds follow it: with music off and sounds on,
// a press turns both on.
void Intro::TurnOnOffAudio() {
    PlayerStats& p = Globals::playerStats;
    if (p.music) {
        if (IntroMusicAS) IntroMusicAS->Stop();
        ShowMusicIcon(false);
        p.sounds = false;
        p.music = false;
    } else {
        PlayMusic();
        ShowMusicIcon(true);
        p.sounds = true;
        p.music = true;
    }
    LoadSave::SaveOptions(true);
}

}  // namespace korvun
