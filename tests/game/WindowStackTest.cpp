#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DrivenGame.h"
#include "TestSupport.h"
#include "engine/scene/GameObject.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Tutorial.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// A player who has seen the intro and every hint.
struct Player : testing_support::DrivenGame {
    explicit Player(const std::string& dir) : DrivenGame(Seen(dir), 7) {}
    static const std::string& Seen(const std::string& dir) {
        DrivenGame setup(dir, 1);
        setup.Do("store-set-int IntroPlayed 1");
        setup.Do("store-set-string TutorialStates 001001001001001001001001001001001001");
        return dir;
    }
    bool Offers(const std::string& id) {
        const nlohmann::json reply = Do("buttons");
        for (const auto& b : reply["buttons"])
            if (b["id"] == id) return true;
        return false;
    }
    bool Back() { return Do("key back")["quit"].get<bool>(); }
};

// The back key closes the top-most window first; only with none open does it quit the menu.
TEST(WindowStackTest, BackClosesTheTopWindowFirstAndQuitsOnlyTheBareMenu) {
    TempDir dir;
    Player p(dir.path());
    p.Do("advance 6");
    ASSERT_TRUE(p.HasWindow("legalNotice"));
    EXPECT_FALSE(p.Back());  // the notice has no close button: it stays and so does the game
    EXPECT_TRUE(p.HasWindow("legalNotice"));
    p.Do("tap legal.accept");
    p.Do("advance 1");

    // The options panel is a window: PLAY under it takes no tap, and back closes the panel.
    p.Do("tap menu.options");
    p.Do("advance 1");
    EXPECT_TRUE(p.HasWindow("options"));
    EXPECT_FALSE(p.Offers("menu.play"));
    EXPECT_FALSE(p.Back());
    p.Do("advance 1");
    EXPECT_FALSE(p.HasWindow("options"));
    EXPECT_TRUE(p.Offers("menu.play"));

    p.Do("tap menu.play");
    p.Do("advance 1");
    ASSERT_TRUE(p.HasWindow("selectDungeon"));
    EXPECT_FALSE(p.Back());
    p.Do("advance 1");
    EXPECT_FALSE(p.HasWindow("selectDungeon"));

    p.Do("tap menu.play");
    p.Do("advance 1");
    p.Do("tap select.dungeon.1");
    p.Do("advance 3");
    ASSERT_TRUE(p.HasWindow("dungeon"));

    // Pause, then the question over it: the pause window's close button hides behind nothing.
    p.Do("tap hud.pause");
    p.Do("advance 1");
    p.Do("tap pause.leave");
    p.Do("advance 1");
    ASSERT_TRUE(p.HasWindow("leaveDungeon"));
    EXPECT_FALSE(p.Back());  // answers the question with no
    p.Do("advance 1");
    json st = p.Do("state");
    EXPECT_FALSE(p.Has(st, "leaveDungeon"));
    EXPECT_TRUE(p.Has(st, "pause"));
    EXPECT_TRUE(p.Offers("pause.close"));
    EXPECT_FALSE(p.Back());
    p.Do("advance 1");
    st = p.Do("state");
    EXPECT_FALSE(p.Has(st, "pause"));
    EXPECT_TRUE(p.Has(st, "dungeon"));
    EXPECT_FALSE(p.Back());  // nothing in a dungeon
    EXPECT_TRUE(p.HasWindow("dungeon"));

    p.Do("tap hud.pause");
    p.Do("advance 1");
    p.Do("tap pause.leave");
    p.Do("advance 1");
    p.Do("tap leave.yes");
    p.Do("advance 2");
    EXPECT_EQ(p.Do("state")["windows"], json::array({"mainMenu", "characterInfo"}));
    EXPECT_TRUE(p.Back());
}

// The first hint points at PLAY without hiding the hero's card (level, strength, hit points),
// and stays on the canvas.
TEST(WindowStackTest, TheFirstHintLeavesTheHeroCardInSight) {
    TempDir dir;
    {
        testing_support::DrivenGame setup(dir.path(), 1);
        setup.Do("store-set-int IntroPlayed 1");
    }
    testing_support::DrivenGame p(dir.path(), 7);
    p.Do("advance 6");
    p.Do("tap legal.accept");
    p.Do("advance 2");
    ASSERT_TRUE(p.HasWindow("tutorial"));
    const eng::GameObject* bubble = korvun::Tutorial::instance->Dialog->FindChild("Bubble");
    ASSERT_NE(bubble, nullptr);
    const eng::Rect b = bubble->CanvasRect();
    const eng::GameObject* card = korvun::CharacterInfo::instance->root->FindChild("HeroPanel");
    ASSERT_NE(card, nullptr);
    const eng::Rect c = card->CanvasRect();
    const eng::Rect overlap = b.Intersect(c);
    EXPECT_EQ(overlap.w * overlap.h, 0) << "bubble " << b.y << ".." << b.y + b.h << ", card " << c.y << ".." << c.y + c.h;
    EXPECT_GE(b.y, 0);
    EXPECT_LE(b.y + b.h, 640);
}

}  // namespace
