#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/platform/Localisation.h"
#include "engine/gfx/Text.h"
#include "engine/input/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/Globals.h"
#include "game/flow/Loading.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/Intro.h"
#include "game/ui/MainMenu.h"
#include "game/ui/UITextTypeWriter.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::Intro;
using testing_support::StepUntil;
using testing_support::TempDir;

// A first launch: the loading scene with the intro not yet played.
struct IntroTest : ::testing::Test {
    TempDir dir;
    std::unique_ptr<korvun::GameSession> game;
    Intro* intro = nullptr;

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1, 0, true));
        intro = game->session().GetScene(0)->roots()[0]->GetComponent<Intro>();
        ASSERT_NE(intro, nullptr);
        game->Step();  // the loading screen starts the intro on its first frame
    }
    // Frames until the intro reaches a step (-1 if it never does).
    int FramesUntilStep(int step, int limit = 4000) {
        return StepUntil(game->session(), [&] { return intro->step() >= step; }, limit);
    }
    void Tap(eng::Vec2 at = {180, 400}) {
        game->session().input().QueuePointer({eng::PointerEvent::Kind::Down, at});
        game->session().input().QueuePointer({eng::PointerEvent::Kind::Up, at});
        game->Step();
    }
    bool Typing() const { return intro->TextTypeWriter->active(); }
};

TEST_F(IntroTest, WithoutTapsTheFirstLineComesAtEightAndAHalfSecondsAndTheIntroLastsThirtyMore) {
    EXPECT_TRUE(intro->playing());
    EXPECT_TRUE(intro->IntroRoot->activeSelf());
    EXPECT_FALSE(Globals::usedLoadingScreen);  // the record is loaded only after the intro
    const int first = FramesUntilStep(9) + 1;
    EXPECT_NEAR(first, 8.5 * 60, 2);
    EXPECT_TRUE(intro->imageColonel->enabled());
    EXPECT_FALSE(intro->textCursor->enabled());
    EXPECT_TRUE(Typing());
    const int end = FramesUntilStep(14);
    EXPECT_NEAR(end, 30 * 60, 3);
    EXPECT_FALSE(intro->playing());
    EXPECT_EQ(korvun::LoadSave::GetInt("IntroPlayed", 0), 1);
    // A second of fade to black, then the normal loading and the game.
    const int loading = StepUntil(game->session(), [] { return Globals::usedLoadingScreen; }, 200);
    EXPECT_NEAR(loading, 61, 2);
    EXPECT_FALSE(intro->IntroRoot->activeSelf());
    EXPECT_GE(StepUntil(game->session(), [] { return korvun::MainMenu::instance && korvun::MainMenu::instance->root->activeInHierarchy(); }), 0);
}

TEST_F(IntroTest, ATapFinishesTheLineBeingTypedAndASecondMovesOn) {
    ASSERT_GE(FramesUntilStep(9), 0);
    game->Step();
    ASSERT_TRUE(Typing());
    Tap();
    EXPECT_FALSE(Typing());
    EXPECT_EQ(intro->textColonel->text(), eng::Localisation::Get("UI_intro_01"));
    // The full line stays for the rest of its six seconds.
    for (int i = 0; i < 4 * 60; ++i) game->Step();
    EXPECT_EQ(intro->step(), 9);
    Tap();
    game->Step();
    EXPECT_EQ(intro->step(), 10);
    EXPECT_TRUE(Typing());
}

TEST_F(IntroTest, ATapDuringTheCursorBlinkingEndsThatPhaseAtOnce) {
    ASSERT_GE(FramesUntilStep(3), 0);  // 2.3 s: the hurry button takes taps since 2 s
    EXPECT_TRUE(intro->textCursor->enabled());
    Tap();
    game->Step();
    EXPECT_EQ(intro->step(), 4);
    EXPECT_FALSE(intro->textCursor->enabled());
}

TEST_F(IntroTest, SkipComesAfterTwoSecondsAndEndsTheIntroOnce) {
    EXPECT_FALSE(intro->SkipButton->activeSelf());
    EXPECT_FALSE(intro->AllScreenButton->interactable);
    const int shown = StepUntil(game->session(), [&] { return intro->SkipButton->activeSelf(); });
    EXPECT_NEAR(shown, 2 * 60, 2);
    EXPECT_TRUE(intro->AllScreenButton->interactable);
    const eng::Vec2 at = intro->SkipButton->CanvasRect().Center();
    Tap(at);
    EXPECT_FALSE(intro->playing());
    EXPECT_FALSE(intro->SkipButton->activeSelf());
    EXPECT_EQ(korvun::LoadSave::GetInt("IntroPlayed", 0), 1);
    intro->FinishIntro();  // the last step or a second tap must not start the loading twice
    int loads = 0;
    bool was = false;
    for (int i = 0; i < 600; ++i) {
        game->Step();
        if (Globals::usedLoadingScreen && !was) ++loads;
        was = Globals::usedLoadingScreen;
    }
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(game->session().GetScene(0), nullptr);  // handed over to the game scene
}

// While the intro fades out nothing on it still invites a tap.
TEST_F(IntroTest, HintAndSoundButtonLeaveWithTheSkipButton) {
    ASSERT_GE(StepUntil(game->session(), [&] { return intro->SkipButton->activeSelf(); }), 0);
    eng::GameObject* hint = intro->IntroRoot->FindChild("Hint");
    eng::GameObject* audio = intro->IntroRoot->FindChild("intro.audio");
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(audio, nullptr);
    EXPECT_TRUE(hint->activeInHierarchy());
    EXPECT_TRUE(audio->activeInHierarchy());
    Tap(intro->SkipButton->CanvasRect().Center());
    game->Step();
    EXPECT_TRUE(intro->IntroRoot->activeInHierarchy());  // still fading
    EXPECT_FALSE(hint->activeInHierarchy());
    EXPECT_FALSE(audio->activeInHierarchy());
}

TEST_F(IntroTest, TheAudioButtonSwitchesEffectsAndMusicTogether) {
    ASSERT_TRUE(Globals::playerStats.music);
    intro->TurnOnOffAudio();
    EXPECT_FALSE(Globals::playerStats.music);
    EXPECT_FALSE(Globals::playerStats.sounds);
    EXPECT_EQ(intro->IntroMusicIcon->sprite(), intro->IntroMusicOff);
    EXPECT_EQ(game->store().GetInt(korvun::LoadSave::prefKey + "Sounds"), 0);
    EXPECT_EQ(game->store().GetInt(korvun::LoadSave::prefKey + "Music"), 0);
    intro->TurnOnOffAudio();
    EXPECT_TRUE(Globals::playerStats.music);
    EXPECT_TRUE(Globals::playerStats.sounds);
    EXPECT_EQ(intro->IntroMusicIcon->sprite(), intro->IntroMusicOn);
    intro->TurnOnOffAudio();
    intro->FinishIntro();
    // The record loaded after the intro keeps the switch.
    ASSERT_GE(StepUntil(game->session(), [] { return Globals::usedLoadingScreen; }, 200), 0);
    EXPECT_FALSE(Globals::playerStats.music);
    EXPECT_FALSE(Globals::playerStats.sounds);
}

}  // namespace
