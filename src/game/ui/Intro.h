#pragma once
#include <cstdint>
#include <string>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class Fader;
class Loading;
class UITextTypeWriter;

// The first-launch intro: a screen lights up, symbols flash, a cursor blinks, then the priestess
// speaks five lines. Each wait can be hurried, the whole intro skipped; at its end the loading
// screen takes over and the intro never plays again.
class Intro : public eng::Component {
public:
    Loading* loading = nullptr;
    Fader* faderStart = nullptr;
    eng::GameObject* IntroRoot = nullptr;
    eng::GameObject* SkipButton = nullptr;
    // Leave with the skip button when the intro fades out.
    eng::GameObject* HurryHint = nullptr;
    eng::GameObject* AudioButton = nullptr;
    eng::Button* AllScreenButton = nullptr;
    eng::GameObject* ScreenImage = nullptr;
    eng::GameObject* ScreenSynbolsImage = nullptr;
    eng::Image* imageColonel = nullptr;
    eng::Text* textColonel = nullptr;
    eng::Text* textCursor = nullptr;
    UITextTypeWriter* TextTypeWriter = nullptr;
    eng::AudioSource* IntroMusicAS = nullptr;
    eng::Image* IntroMusicIcon = nullptr;
    eng::Sprite IntroMusicOn, IntroMusicOff;
    float cursorDelay = 1;
    float FirstDialogDelay = 1.2f;
    float DialogDelay = 6;
    bool NoWaitButtonTapped = false;
    // The portrait with its frame; shown together with imageColonel.
    eng::GameObject* portraitFrame = nullptr;
    // The music track the intro plays (a name of the sound bank).
    std::string introMusicClip;

    void StartIntro();
    void FinishIntro();
    void NoWaitButton() { NoWaitButtonTapped = true; }
    void TurnOnOffAudio();

    bool playing() const { return started_ && !finishing_; }
    int step() const { return step_; }

protected:
    void Awake() override;

private:
    eng::Sequence SkipTimer();
    eng::Sequence IntroSequence();
    void RunStep(int step);
    // One frame of WaitForButton: true when the wait is over.
    bool WaitForButtonDone(float s);
    void ShowText(const std::string& key);
    void SetCursor(bool shown);
    void PlayMusic();
    void ShowMusicIcon(bool on);

    float waitElapsed_ = 0;
    int step_ = -1;
    bool started_ = false;
    bool finishing_ = false;
    uint64_t sequence_ = 0;
    uint64_t skipTimer_ = 0;
};

}  // namespace korvun
