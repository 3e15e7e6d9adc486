#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/gfx/Button.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/ui/MainMenu.h"
#include "game/ui/MenuWindowRollout.h"
#include "game/ui/StoryUI.h"
#include "game/ui/UITextTypeWriter.h"
#include "TestSupport.h"

namespace {

using korvun::Globals;
using korvun::StoryUI;
using testing_support::TempDir;

// The game scene with hero 2 in a dungeon numbered 7 whose page texts the test writes.
struct StoryTest : ::testing::Test {
    TempDir dir, texts;
    std::unique_ptr<korvun::GameSession> game;
    StoryUI* story = nullptr;
    korvun::LocationDef def;
    korvun::Treasure* handedOut = nullptr;
    int calls = 0;
    korvun::Treasure* const chest = reinterpret_cast<korvun::Treasure*>(0x10);  // only passed through

    void SetUp() override {
        game = std::make_unique<korvun::GameSession>(testing_support::GameOptions(dir, 1));
        Run(2);
        story = korvun::AreaManager::instance->storyUI;
        Globals::playerStats.selectedChar = 2;
        Globals::actualMenuArea = &korvun::MainMenu::instance->menuAreas.at(1);
        def.index = 7;
        def.story = {{{"emoji:🐍"}}, {{"emoji:🌳"}}};
    }
    void TearDown() override {
        eng::Localisation::Clear();
        eng::Localisation::Load(std::string(KORVUN_SOURCE_DATA_DIR) + "/i18n");
        eng::Localisation::SetLanguage("English");
    }
    void Pages(const std::map<std::string, std::string>& pages) {
        nlohmann::json j = {{"language", "English"}, {"texts", pages}};
        std::ofstream(texts.path() + "/en.json") << j.dump();
        eng::Localisation::Clear();
        eng::Localisation::Load(texts.path());
        eng::Localisation::SetLanguage("English");
    }
    void Run(float seconds) {
        testing_support::StepSeconds(*game, seconds);
    }
    void Open() {
        story->Show(&def, chest, [this](korvun::Treasure* t) {
            handedOut = t;
            ++calls;
        });
    }
    bool NextUsable() const { return story->WindowButton->interactable && story->WindowButton->isActiveAndEnabled(); }
    // Waits out the roll-out and the page's one second; reports whether a tap may turn the page.
    bool SettlePage() {
        Run(1.5f);
        return NextUsable();
    }
};

TEST_F(StoryTest, NoStoryHandsTheTreasureOutFromShow) {
    struct Case {
        const char* name;
        bool pictures;
        std::string page1;
    };
    for (const Case& c : {Case{"no pages", false, "Once upon a time"}, Case{"a dash", true, "-"}, Case{"empty", true, ""},
                          Case{"missing key", true, "<none>"}}) {
        SCOPED_TRACE(c.name);
        calls = 0;
        if (!c.pictures) def.story.clear();
        if (c.page1 == "<none>")
            Pages({{"Story_2_7_2", "Second"}});
        else
            Pages({{"Story_2_7_1", c.page1}, {"Story_2_7_2", "Second"}});
        Open();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(handedOut, chest);
        EXPECT_FALSE(story->fader->activeInHierarchy());
        EXPECT_FALSE(story->shown());
        Run(1);
        EXPECT_EQ(calls, 1);
        def.story = {{{"emoji:🐍"}}, {{"emoji:🌳"}}};
    }
}

TEST_F(StoryTest, MaxStoryEntriesEndsTheStoryOnItsLastAllowedPage) {
    Pages({{"Story_2_7_1", "One"}, {"Story_2_7_2", "Two"}, {"Story_2_7_3", "Three"}, {"Story_2_7_4", "Four"},
           {"Story_2_7_5", "Five"}});
    story->MaxStoryEntries = 3;
    Open();
    EXPECT_TRUE(story->fader->activeInHierarchy());
    EXPECT_FALSE(story->CloseButton->activeSelf());  // until the window has rolled out
    EXPECT_TRUE(SettlePage());
    EXPECT_TRUE(story->CloseButton->activeInHierarchy());
    EXPECT_EQ(story->Text->text(), "One");
    story->Tapped();
    EXPECT_FALSE(NextUsable());  // each page waits a second before it takes a tap
    EXPECT_TRUE(SettlePage());
    EXPECT_EQ(story->Text->text(), "Two");
    story->Tapped();
    EXPECT_FALSE(SettlePage());
    Run(3);
    EXPECT_FALSE(NextUsable());
    EXPECT_EQ(story->Text->text(), "Three");
    EXPECT_EQ(story->index, 2);
    EXPECT_EQ(calls, 0);
}

// While the window rolls open or shut nothing of the page shows: no title out of place, no empty
// picture frame, no rule left over.
TEST_F(StoryTest, ThePageShowsOnlyWhileTheWindowIsUnrolled) {
    Pages({{"Story_2_7_1", "One"}});
    const eng::GameObject* page = story->Title->gameObject()->parent();
    auto drawn = [page] {
        std::vector<eng::Graphic*> graphics;
        page->GetComponentsInChildren(graphics, false);
        int n = 0;
        for (const eng::Graphic* g : graphics) n += g->isActiveAndEnabled() && g->color().a > 0;
        return n;
    };
    Open();
    int rolling = 0;
    for (; !story->CloseButton->activeSelf() && rolling < 120; ++rolling) {
        EXPECT_EQ(drawn(), 0) << "frame " << rolling;
        game->Step();
    }
    EXPECT_GT(rolling, 10);
    EXPECT_GT(drawn(), 3);  // unrolled: title, rules, picture, text
    Run(1.5f);
    story->Close();
    for (int i = 0; i < 90; ++i) {
        EXPECT_EQ(drawn(), 0) << "closing frame " << i;
        game->Step();
    }
}

TEST_F(StoryTest, ATapPastTheLastWrittenPageClosesAndPaysOnlyOnceRolledIn) {
    Pages({{"Story_2_7_1", "One"}, {"Story_2_7_2", "Two"}});
    story->MaxStoryEntries = 5;
    Open();
    ASSERT_TRUE(SettlePage());
    story->Tapped();
    ASSERT_TRUE(SettlePage());
    EXPECT_EQ(story->PageIndicator->text(), "2 / 2");
    story->Tapped();
    // Closing: the dimming layer goes at once, the treasure waits for the roll-in.
    EXPECT_FALSE(story->fader->activeInHierarchy());
    EXPECT_FALSE(story->CloseButton->activeSelf());
    EXPECT_FALSE(story->Text->enabled());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(story->shown());
    story->Tapped();  // a further tap while rolling in changes nothing
    story->Close();
    int frames = testing_support::StepUntil(game->session(), [this] { return calls > 0; }, 300);
    ASSERT_GT(frames, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handedOut, chest);
    EXPECT_FALSE(story->shown());
    EXPECT_FALSE(story->ShowStoryWindow->gameObject()->activeSelf());  // rolled in
    Run(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(StoryTest, TheCloseButtonEndsTheStoryBeforeThePageFreesTheWindowButton) {
    Pages({{"Story_2_7_1", "One"}, {"Story_2_7_2", "Two"}});
    story->MaxStoryEntries = 5;
    Open();
    Run(0.6f);  // rolled out, the page's second not yet over
    ASSERT_TRUE(story->CloseButton->activeInHierarchy());
    story->Close();
    Run(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(story->WindowButton->interactable);
}

TEST_F(StoryTest, APageWithoutPictureFallsBackToTheLockedChestThenTheAreasStairs) {
    Pages({{"Story_2_7_1", "One"}, {"Story_2_7_2", "Two"}, {"Story_2_7_3", "Three"}, {"Story_2_7_4", "Four"}});
    story->MaxStoryEntries = 4;
    def.story = {{{"emoji:🐍"}}, {{""}}};
    def.mainStoryImageLocked = {"tile:ruin/story_locked"};
    Open();
    SettlePage();
    EXPECT_EQ(story->Image->sprite().name, "emoji:🐍");
    story->Tapped();
    SettlePage();
    EXPECT_EQ(story->Image->sprite().name, "tile:ruin/story_locked");
    def.mainStoryImageLocked = {};
    story->Tapped();  // beyond the end of the list
    SettlePage();
    EXPECT_EQ(story->Image->sprite(), Globals::actualMenuArea->area->stairsDownLocked);
    EXPECT_FALSE(story->Image->sprite().empty());
}

TEST(StoryKeysTest, PageKeysNameHeroDungeonAndPage) {
    EXPECT_EQ(StoryUI::PageKey(2, 7, 1), "Story_2_7_1");
    EXPECT_EQ(StoryUI::PageKey(4, 12, 4), "Story_4_12_4");
}

// Every page written for the shipped dungeons is shown: the scene allows enough pages, and each
// dungeon has a picture for each of its pages.
TEST_F(StoryTest, EveryShippedPageIsShownWithItsOwnPicture) {
    TearDown();  // the shipped texts
    const int allowed = story->MaxStoryEntries;
    auto& areas = korvun::MainMenu::instance->menuAreas;
    ASSERT_EQ(areas.size(), 4u);
    for (size_t h = 0; h < areas.size(); ++h) {
        Globals::playerStats.selectedChar = static_cast<int>(h) + 1;
        for (korvun::LocationDef& d : areas[h].area->LocationDefinitions) {
            SCOPED_TRACE(StoryUI::PageKey(static_cast<int>(h) + 1, d.index, 1));
            story->locationDef = &d;
            int written = 0;
            while (!StoryUI::EndsStory(story->GetLocalisedText(written))) ++written;
            EXPECT_EQ(written, d.index == 12 ? 4 : 3);
            EXPECT_LE(written, allowed);
            ASSERT_EQ(d.story.size(), static_cast<size_t>(written));
            for (const auto& page : d.story) {
                // A picture of the catalogue (the data check knows each resolves).
                EXPECT_EQ(page.image.name.rfind("art:", 0), 0u);
            }
        }
    }
    story->locationDef = nullptr;
}

// A label on an object of its own in the running game scene.
struct TypeWriterTest : StoryTest {
    eng::Text* label = nullptr;
    korvun::UITextTypeWriter* writer = nullptr;
    void SetUp() override {
        StoryTest::SetUp();
        eng::GameObject* obj = game->session().GetScene(1)->CreateRoot("Writer");
        label = obj->AddComponent<eng::Text>();
        writer = obj->AddComponent<korvun::UITextTypeWriter>();
    }
};

TEST_F(TypeWriterTest, WritesOneLetterPerDelay) {
    writer->delay = 0.1f;
    writer->Go("abc");
    EXPECT_EQ(label->text(), "a");  // the first letter at once
    EXPECT_TRUE(writer->active());
    std::vector<int> grew;
    std::string last = "a";
    int frame = 0;
    for (; frame < 60 && writer->active(); ++frame) {
        game->Step();
        if (label->text() != last) {
            last = label->text();
            grew.push_back(frame + 1);
        }
    }
    EXPECT_EQ(grew, (std::vector<int>{6, 12}));  // 0.1 s apart at 60 frames a second
    EXPECT_EQ(frame, 18);                         // not active 0.1 s after the third
    EXPECT_EQ(label->text(), "abc");
}

TEST_F(TypeWriterTest, FinishShowsEverythingAndStopsTheWriting) {
    writer->Go("Héllo 🕯️ <color=#f00>red</color>");
    EXPECT_EQ(label->text(), "H");
    Run(0.1f);
    EXPECT_EQ(label->text(), "Hé");  // whole letters, never half a UTF-8 sequence
    writer->Finish();
    EXPECT_FALSE(writer->active());
    EXPECT_EQ(label->text(), "Héllo 🕯️ <color=#f00>red</color>");
    Run(2);
    EXPECT_EQ(label->text(), "Héllo 🕯️ <color=#f00>red</color>");
    // A new text starts over; a colour tag comes with the letter after it.
    writer->Go("<color=#f00>x</color>y");
    EXPECT_EQ(label->text(), "<color=#f00>x");
    Run(1);
    EXPECT_EQ(label->text(), "<color=#f00>x</color>y");
    EXPECT_FALSE(writer->active());
}

}  // namespace
