/*
 * Runs the real game scene out of a temporary directory and drives its menu, dungeon list, options
 * and start-up choices, either by calling their methods or by queuing pointer events. Flags change
 * within a call while slides and fades need frames, so the tests step the session before they read
 * what is still active. Player progress sits in Globals, which a test writes before it shows or
 * refreshes the list. The language tests at the end need no game: they load small files into the
 * shared text table and attach one component to a bare session.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Http.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Session.h"
#include "game/audio/SoundManager.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/online/ServerMessage.h"
#include "game/scenes/GameSession.h"
#include "game/ui/DungeonsListItem.h"
#include "game/ui/LocalisationSetup.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuMoveTo.h"
#include "game/ui/MenuWindow.h"
#include "game/ui/Options.h"
#include "game/ui/SelectDungeon.h"
#include "RecordingAudioDevice.h"
#include "TestSupport.h"

namespace {

using korvun::DungeonsListItem;
using korvun::Globals;
using korvun::MainMenu;
using korvun::SelectDungeon;
using testing_support::StepUntil;
using testing_support::TempDir;

using RecordingDevice = testing_support::RecordingAudioDevice;

// The game scene started directly, its main menu up.
struct MenuTest : ::testing::Test {
    // Declared before the game and so destroyed after it. A second Start in the same test gets the
    // same directory, which is how settings carry over a restart.
    TempDir dir;
    RecordingDevice device;
    std::unique_ptr<korvun::GameSession> game;
    // Both pointers are borrowed from the running scene. They dangle once game is reset, until
    // Start fetches them again.
    MainMenu* menu = nullptr;
    SelectDungeon* select = nullptr;

    void SetUp() override {
        // The recorder goes in before the game exists, so sounds played during start-up reach it
        // too.
        eng::AudioDevice::Install(&device);
        {
            // Accepted on an earlier start: no notice covers the menu.
            eng::KeyValueStore store(dir.path());
            store.SetInt("LegalNoticeShown", 1);
            // The flush and the end of this block both come before Start, so this store has
            // written its value and is gone when the game is made.
            store.Flush();
        }
        Start();
    }
    // Also used for a restart within a test. A failed ASSERT returns from this function only;
    // during SetUp that makes gtest skip the test body.
    void Start() {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 2));
        game->Step();
        menu = MainMenu::instance;
        select = SelectDungeon::instance;
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(select, nullptr);
        ASSERT_TRUE(menu->isShown());
        Run(1.1f);  // the start-up fade blocks touches until it has cleared
        // Whatever start-up played is dropped, so Taps counts from zero in a fresh game.
        device.shots.clear();
    }
    void TearDown() override {
        // The game goes first, so that it never runs without an installed device.
        game.reset();
        eng::AudioDevice::Install(nullptr);
    }
    eng::Session& session() { return game->session(); }
    void Run(float seconds) {
        testing_support::StepSeconds(session(), seconds);
    }
    int Taps() const { return static_cast<int>(device.Count("UItap")); }
    // The result is in canvas coordinates, the same ones that queued pointer events use.
    static eng::Vec2 Centre(const eng::GameObject* o) { return o->CanvasRect().Center(); }
};

// Open dungeons are the finished ones plus one: with 7 finished, 8 are open and the list starts
// scrolled down by two thirds of itemHeight. With none finished, one is open and the list starts
// at the top.
TEST_F(MenuTest, DungeonListOpensOneDungeonMoreThanTheHeroFinished) {
    struct Case {
        int finished;
        int accessible;
        float scrolledRows;  // in thirds of itemHeight
    };
    for (const Case c : {Case{0, 1, 0}, Case{7, 8, 2}}) {
        SCOPED_TRACE(c.finished);
        Globals::playerStats.finishedDungeon[0] = c.finished;
        select->Show();
        const float h = select->itemHeight;
        // Fatal, because the loop below indexes twelve tiles.
        ASSERT_EQ(select->dungeonsList.size(), 12u);
        EXPECT_EQ(select->accessibleCount(), c.accessible);
        EXPECT_FLOAT_EQ(select->scrollOffset(), h * c.scrolledRows / 3);
        // Each tile adds a third of itemHeight, with one further third and 10 units on top. For an
        // itemHeight of 300 that is 13 * 100 + 10 = 1310.
        EXPECT_FLOAT_EQ(select->contentHeight(), 13 * h / 3 + 10);
        for (size_t k = 0; k < 12; ++k) {
            const DungeonsListItem* item = select->dungeonsList[k];
            // The position counts from 0 and the dungeon number from 1, so with 8 open the
            // positions 0 to 7 are playable and position 8 is the first locked one.
            const bool open = static_cast<int>(k) < c.accessible;
            EXPECT_TRUE(item->gameObject()->activeSelf()) << k;
            EXPECT_EQ(item->index(), static_cast<int>(k) + 1);
            // Addresses are compared: a tile must refer to the area's own definition, not to a
            // copy of it.
            EXPECT_EQ(item->LocationDef(), &Globals::actualMenuArea->area->LocationDefinitions[k]);
            EXPECT_EQ(item->button->interactable, open) << k;
            EXPECT_EQ(item->text->enabled(), open) << k;
            EXPECT_EQ(item->titleText->enabled(), open) << k;
            EXPECT_EQ(item->itemImage->sprite(), open ? select->unlockedSprite : select->lockedSprite) << k;
            EXPECT_EQ(item->button->id, "select.dungeon." + std::to_string(k + 1));
        }
        EXPECT_EQ(select->dungeonsList[c.accessible - 1]->text->text(), std::to_string(c.accessible));
        // Positions 3 and 5 are the first and last tile of the second group of three, which lies
        // one itemHeight and 10 units lower. For an itemHeight of 300 the fourth tile is at -90 -
        // 300 - 10 = -400 and the sixth, 50 lower, at -450.
        const eng::Vec3 p4 = select->dungeonsList[3]->rt->localPosition();
        const eng::Vec3 p6 = select->dungeonsList[5]->rt->localPosition();
        EXPECT_FLOAT_EQ(p4.x, -116);
        EXPECT_FLOAT_EQ(p4.y, -0.3f * h - h - 10);
        EXPECT_FLOAT_EQ(p6.x, 114);
        EXPECT_FLOAT_EQ(p6.y, -0.3f * h - h - 60);
        select->Hide();
        // The list has to finish closing before the next case shows it again.
        Run(0.5f);
    }
}

TEST_F(MenuTest, ShorterAreaKeepsTheExtraTilesCreatedButInactive) {
    select->Refresh();
    ASSERT_EQ(select->dungeonsList.size(), 12u);
    // Holding the pointers shows later that the very same tiles were kept, not merely the same
    // number of them.
    const std::vector<DungeonsListItem*> before = select->dungeonsList;
    korvun::Area shortArea;
    shortArea.LocationDefinitions.resize(5);
    korvun::MenuArea menuArea{9, &shortArea, "Area_1_name"};
    korvun::MenuArea* kept = Globals::actualMenuArea;
    // The global now points at a local variable. It is put back before the test returns, and
    // nothing in between is an ASSERT that could leave early.
    Globals::actualMenuArea = &menuArea;
    select->Refresh();
    EXPECT_EQ(select->dungeonsList, before);  // reused by position
    for (size_t k = 0; k < 12; ++k) EXPECT_EQ(select->dungeonsList[k]->gameObject()->activeSelf(), k < 5) << k;
    EXPECT_EQ(select->dungeonsList[4]->LocationDef(), &shortArea.LocationDefinitions[4]);
    // Hidden tiles add no height: five visible ones give (5 + 1) thirds plus 10.
    EXPECT_FLOAT_EQ(select->contentHeight(), 6 * select->itemHeight / 3 + 10);
    Globals::actualMenuArea = kept;
}

TEST_F(MenuTest, PlayableTileEntersItsDungeonAndLockedOnesTakeNoTap) {
    // One finished dungeon opens two, so position 1 is the last playable tile and position 2 the
    // first locked one.
    Globals::playerStats.finishedDungeon[0] = 1;
    menu->playButton->GetComponent<eng::Button>()->onClick();
    Run(0.5f);
    ASSERT_TRUE(select->menuWindow->isOpen());
    // Dungeon 3 is locked: a tap on it does nothing.
    const eng::Vec2 locked = Centre(select->dungeonsList[2]->gameObject());
    // Press and release are queued together, and the single step below handles both in order.
    session().input().QueuePointer({eng::PointerEvent::Kind::Down, locked});
    session().input().QueuePointer({eng::PointerEvent::Kind::Up, locked});
    session().Step();
    EXPECT_EQ(SelectDungeon::selectedListItem, nullptr);
    const eng::Vec2 open = Centre(select->dungeonsList[1]->gameObject());
    session().input().QueuePointer({eng::PointerEvent::Kind::Down, open});
    session().input().QueuePointer({eng::PointerEvent::Kind::Up, open});
    session().Step();
    EXPECT_EQ(SelectDungeon::selectedListItem, select->dungeonsList[1]);
    EXPECT_FALSE(Globals::infiniteDungeon);
    EXPECT_FALSE(select->menuWindow->isOpen());
    EXPECT_FALSE(menu->isShown());
    // actualDungeon counts from 1 while the definitions count from 0, so dungeon 2 goes with
    // LocationDefinitions[1].
    EXPECT_EQ(Globals::actualDungeon, 2);
    EXPECT_EQ(Globals::ActualLocationDef, &Globals::actualMenuArea->area->LocationDefinitions[1]);
    // The menu counts as hidden at once, but its root stays active until it has gone from the
    // screen. A negative result means that 120 frames were not enough.
    ASSERT_GE(StepUntil(session(), [&] { return !menu->root->activeSelf(); }, 120), 0);
    EXPECT_FALSE(menu->playButton->activeSelf());
    EXPECT_FALSE(menu->titleScreen->activeSelf());
}

TEST_F(MenuTest, DraggingScrollsTheListWithinItsContentAndTapsNothing) {
    // Dungeon 1 is open here, so a press on it would enter it if the drag were taken for a tap.
    Globals::playerStats.finishedDungeon[0] = 3;
    select->Show();
    Run(0.5f);
    const eng::Vec2 start = Centre(select->dungeonsList[0]->gameObject());
    // Queues a whole gesture for one frame: a press, four moves in equal parts and a release. For
    // -30 the moves end at -7.5, -15, -22.5 and -30 from the start.
    auto drag = [&](float dy) {
        eng::Input& in = session().input();
        in.QueuePointer({eng::PointerEvent::Kind::Down, start});
        for (int i = 1; i <= 4; ++i) in.QueuePointer({eng::PointerEvent::Kind::Move, {start.x, start.y + dy * i / 4}});
        in.QueuePointer({eng::PointerEvent::Kind::Up, {start.x, start.y + dy}});
        session().Step();
    };
    // The furthest scroll is the content height less the height of the visible part, which is the
    // object two levels above the content.
    const float lowest = select->contentHeight() - select->contentRT->parent()->parent()->size().y;
    // There must be more than 30 units to scroll, or the first drag would already hit the limit.
    ASSERT_GT(lowest, 30);
    drag(-30);  // finger up: the list rises
    EXPECT_NEAR(select->scrollOffset(), 30, 1e-3);
    // From 30 this would lead to 530; the offset stops at the bottom of the content instead. The
    // next drag overshoots the top in the same way and stops at 0.
    drag(-500);
    EXPECT_NEAR(select->scrollOffset(), lowest, 1e-3);
    drag(900);
    EXPECT_NEAR(select->scrollOffset(), 0, 1e-3);
    // None of the presses, though they began on dungeon 1, entered it.
    EXPECT_EQ(SelectDungeon::selectedListItem, nullptr);
    EXPECT_TRUE(select->menuWindow->isOpen());
    // A press that stays put is still a tap.
    drag(3);
    // Three units of movement do not yet make a drag, whereas the thirty above did.
    EXPECT_EQ(SelectDungeon::selectedListItem, select->dungeonsList[0]);
}

TEST_F(MenuTest, HidingWithTheOptionsOutSlidesOutThePanelAndItsCloseButton) {
    Run(1);
    // The argument does not mean "hide": called with false while the panel is in, this brings it
    // out.
    menu->ToggleOptionsButton(false);
    EXPECT_TRUE(menu->OptionsShown());
    Run(1);
    EXPECT_TRUE(menu->Options->gameObject()->activeSelf());
    EXPECT_TRUE(menu->OptionsCloseButton->gameObject()->activeSelf());
    EXPECT_FALSE(menu->MenuButtons->gameObject()->activeSelf());
    EXPECT_FALSE(menu->OptionsButton->gameObject()->activeSelf());

    menu->Hide();
    EXPECT_FALSE(menu->isShown());
    // The flags turn within the call, while the objects stay active until their slide has ended,
    // hence the second of running before the loop.
    EXPECT_FALSE(menu->Options->showing);
    EXPECT_FALSE(menu->OptionsCloseButton->showing);
    Run(1);
    for (korvun::MenuMoveTo* m : {menu->Options, menu->OptionsCloseButton, menu->MenuButtons, menu->OptionsButton})
        EXPECT_FALSE(m->gameObject()->activeSelf());

    // Shown again, the menu buttons are back and the panel stays in.
    menu->Show();
    Run(1);
    EXPECT_FALSE(menu->OptionsShown());
    EXPECT_TRUE(menu->MenuButtons->gameObject()->activeSelf());
    EXPECT_TRUE(menu->OptionsButton->gameObject()->activeSelf());
    EXPECT_FALSE(menu->Options->gameObject()->activeSelf());
}

// The tap sound obeys the switch in an uneven way: turning effects off plays one, turning them on
// adds none, so the count stays at 1. Turning music off lets the current track go on and only
// keeps a new one from starting.
TEST_F(MenuTest, EffectsSwitchTapsOnlyWhenTurnedOffAndMusicPlaysOutItsTrack) {
    korvun::Options* options = korvun::Options::instance;
    korvun::SoundManager* sm = korvun::SoundManager::instance;
    ASSERT_NE(options, nullptr);
    menu->ToggleOptionsButton(false);
    options->Showing();
    EXPECT_TRUE(options->soundsToggle->isOn());
    EXPECT_EQ(Taps(), 0);  // matching the record, Showing changed nothing

    options->soundsToggle->OnPointerClick();
    EXPECT_FALSE(Globals::playerStats.sounds);
    EXPECT_EQ(Taps(), 1);
    EXPECT_EQ(sm->soundsIcon->sprite(), sm->soundsOffImage);
    options->soundsToggle->OnPointerClick();
    EXPECT_TRUE(Globals::playerStats.sounds);
    EXPECT_EQ(Taps(), 1);

    Run(3.2f);  // the first music check starts a track
    ASSERT_TRUE(sm->musicAudioSource->isPlaying());
    options->musicToggle->OnPointerClick();
    EXPECT_FALSE(Globals::playerStats.music);
    EXPECT_TRUE(sm->musicAudioSource->isPlaying());
    sm->musicAudioSource->Stop();  // as when the track ends
    // Longer than the 3.2 seconds within which a track starts when music is on, so silence here
    // means that the switch held it back.
    Run(4);
    EXPECT_FALSE(sm->musicAudioSource->isPlaying());
    options->musicToggle->OnPointerClick();
    Run(3.2f);
    EXPECT_TRUE(sm->musicAudioSource->isPlaying());
}

TEST_F(MenuTest, SwitchesSurviveARestart) {
    korvun::Options* options = korvun::Options::instance;
    options->Showing();
    options->soundsToggle->OnPointerClick();
    options->musicToggle->OnPointerClick();
    // Start assigns to game, and without this reset the new session would be built while the old
    // one was still alive on the same directory.
    game.reset();
    Start();
    EXPECT_FALSE(Globals::playerStats.sounds);
    EXPECT_FALSE(Globals::playerStats.music);
    // The earlier pointer belonged to the destroyed scene.
    options = korvun::Options::instance;
    options->Showing();
    EXPECT_FALSE(options->soundsToggle->isOn());
    EXPECT_FALSE(options->musicToggle->isOn());
    // Setting both switches to "off" from the record is silent, although a click that turns
    // effects off is heard.
    EXPECT_EQ(Taps(), 0);
}

TEST_F(MenuTest, CheatsButtonShowsOnlyForASuccessfulAnswer) {
    // No file server is set: nothing is asked and the button stays hidden.
    Run(0.2f);
    EXPECT_FALSE(menu->CheatsButton->activeSelf());
    struct Case {
        eng::HttpRequest::Result result;
        long status;
        bool shown;
    };
    using R = eng::HttpRequest::Result;
    // Showing the button takes a successful result and a good status together, so Success with 500
    // fails. The good answer comes first, which makes the 404 after it prove that a failure hides
    // a visible button again.
    for (const Case c : {Case{R::Success, 200, true}, Case{R::ProtocolError, 404, false}, Case{R::Success, 500, false},
                         Case{R::ConnectionError, 0, false}}) {
        eng::HttpRequest r;
        r.result = c.result;
        r.status = c.status;
        menu->CheatsButtonRequestFinished(r);
        EXPECT_EQ(menu->CheatsButton->activeSelf(), c.shown) << c.status;
    }
}

TEST_F(MenuTest, FirstTutorialOrServerMessagesAfterStartUp) {
    korvun::ServerMessage* board = korvun::ServerMessage::instance;
    ASSERT_NE(board, nullptr);
    // Start-up may have made checks of its own, so the count is compared with this one.
    const int before = board->checks;
    Globals::playerStats.TutorialStates.assign(12, 0);
    menu->ShowFirstTutorial();
    EXPECT_EQ(board->checks, before);  // hint 1 is due
    Globals::playerStats.TutorialStates[0] = 1;
    menu->ShowFirstTutorial();
    EXPECT_EQ(board->checks, before + 1);
}

// ---- Language ----

struct LanguageTest : ::testing::Test {
    TempDir dir;
    eng::Session session;
    void SetUp() override {
        eng::Localisation::Clear();
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before Load reads them.
        std::ofstream(dir.path() + "/en.json") << R"({"language": "English", "texts": {"UI_play": "PLAY"}})";
        std::ofstream(dir.path() + "/de.json") << R"({"language": "Deutsch", "texts": {"UI_play": "SPIELEN"}})";
        // The text breaks off after "texts", which makes it invalid JSON. Load still succeeds and
        // leaves this language out of the list.
        std::ofstream(dir.path() + "/Klingon.json") << R"({"language": "Klingon", "texts": )";
        ASSERT_TRUE(eng::Localisation::Load(dir.path()));
        // A language other than English, so that the component's own choice shows up as a change.
        eng::Localisation::SetLanguage("Deutsch");
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
    }
    // The text table is shared by the whole process and outlives the session.
    void TearDown() override { eng::Localisation::Clear(); }
};

TEST_F(LanguageTest, CreatedSelectsEnglishAndBadLanguagesKeepTheCurrentOne) {
    // No frame is stepped: adding the component is enough to select English.
    auto* setup = session.LoadScene(0)->CreateRoot("Localisation")->AddComponent<korvun::Localisation>();
    EXPECT_EQ(eng::Localisation::language(), "English");
    EXPECT_EQ(eng::Localisation::Languages(), (std::vector<std::string>{"Deutsch", "English"}));

    EXPECT_TRUE(setup->SetLocalization("Deutsch"));
    EXPECT_EQ(eng::Localisation::Get("UI_play"), "SPIELEN");
    EXPECT_TRUE(setup->SetLocalization("English"));
    // The first name has no file at all, the second has one that could not be parsed; both are
    // refused without touching the current texts.
    for (const char* bad : {"Elvish", "Klingon"}) {
        EXPECT_FALSE(setup->SetLocalization(bad)) << bad;
        EXPECT_EQ(eng::Localisation::language(), "English") << bad;
        EXPECT_EQ(eng::Localisation::Get("UI_play"), "PLAY") << bad;
    }
}

}  // namespace
