#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "DrivenGame.h"
#include "TestSupport.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/combat/InGameMenu.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// Every text on the screens a first run passes through fits its box, on phones small and large;
// the boss floor's banner, the longest, stays on the screen and readable.
TEST(TextFitGameTest, EveryTextFitsItsBoxAndTheBossBannerStaysReadable) {
    for (int width : {405, 1080}) {
        SCOPED_TRACE(width);
        TempDir dir;
        testing_support::DrivenGame p(testing_support::SizedKnownPlayer(dir.path(), width, width * 16 / 9));
        auto overflowing = [&](const char* where) {
            SCOPED_TRACE(where);
            const json st = p.Do("state");
            EXPECT_EQ(st["overflowingTexts"], json::array()) << st["windows"].dump();
        };
        p.Do("advance 6");
        overflowing("legal notice");
        p.Do("tap legal.accept");
        p.Do("advance 1");
        overflowing("main menu");
        p.Do("tap menu.options");
        p.Do("advance 1");
        overflowing("options");
        p.Do("tap options.close");
        p.Do("advance 1");
        p.Do("tap menu.play");
        p.Do("advance 1");
        overflowing("dungeon list");
        p.Do("tap select.dungeon.1");
        p.Do("advance 3");
        overflowing("first floor");
        p.Do("tap hud.pause");
        p.Do("advance 1");
        overflowing("pause");
        p.Do("tap pause.leave");
        p.Do("advance 1");
        overflowing("leave question");

        eng::Text* banner = korvun::InGameMenu::instance->dungeonFloorInfoText;
        ASSERT_NE(banner, nullptr);
        banner->SetText(eng::Localisation::Get("UI_find_boss"));
        const eng::Text::Fit fit = banner->FitIn(p.app->backend());
        EXPECT_TRUE(fit.fits);
        EXPECT_GE(fit.size, 14.0f);  // body text size
        // Parked off to the side until shown: its width, not its place, must suit the canvas.
        EXPECT_LE(banner->gameObject()->CanvasRect().w, 340);
    }
}

}  // namespace
