#include <gtest/gtest.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <cstdlib>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DrivenGame.h"
#include "TestSupport.h"
#include "app/App.h"
#include "engine/gfx/Renderer.h"
#include "engine/scene/Session.h"

namespace {

using testing_support::TempDir;

// Frames drawn only where something changed must come out exactly as frames drawn whole. A
// game is played frame by frame, each frame presented as the window would; at checkpoints the
// frame on the target is read, the same frame drawn whole, and the two compared pixel for pixel.
class PartialRedraw {
public:
    PartialRedraw(const std::string& dir, int width, int height)
        : game((testing_support::KnownPlayerStore(dir), Options(dir, width, height))) {}

    void Frames(int n, const std::string& where, int checkEvery = 6) {
        for (int i = 1; i <= n; ++i) {
            game.app->StepFrames(1);
            if (game.app->backend().Present(game.app->session())) {
                const eng::Renderer& r = game.app->session().renderer();
                const eng::Rect w = game.app->backend().WindowArea();
                if (r.lastRedrawnArea() < w.w * w.h) ++partialFrames;
            }
            if (i % checkEvery == 0 || i == n) Check(where + " frame " + std::to_string(i));
        }
    }
    void Check(const std::string& where) {
        std::vector<uint32_t> partial, whole;
        int w = 0, h = 0;
        ASSERT_TRUE(game.app->backend().ReadPixels(partial, w, h));
        game.app->backend().Present(game.app->session(), true);
        ASSERT_TRUE(game.app->backend().ReadPixels(whole, w, h));
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < partial.size(); ++i)
            if (partial[i] != whole[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << where << ": first at x " << first % static_cast<size_t>(w) << ", y "
                                 << first / static_cast<size_t>(w);
        ++checks;
        // KORVUN_PARTIAL_DUMP=DIR keeps the first pair that differs, as partial.png and whole.png.
        const char* dump = std::getenv("KORVUN_PARTIAL_DUMP");
        if (differing && dump && !dumped) {
            dumped = true;
            for (auto* v : {&partial, &whole}) {
                SDL_Surface* sf = SDL_CreateRGBSurfaceWithFormatFrom(v->data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
                for (auto& px : *v) px |= 0xff000000u;
                IMG_SavePNG(sf, (std::string(dump) + (v == &partial ? "/partial.png" : "/whole.png")).c_str());
                SDL_FreeSurface(sf);
            }
        }
    }
    bool dumped = false;

    testing_support::DrivenGame game;
    int partialFrames = 0, checks = 0;

private:
    static korvun::AppOptions Options(const std::string& dir, int width, int height) {
        korvun::AppOptions o = testing_support::ClockedOptions(dir, 7, "2026-12-23T10:00:00");
        o.width = width;
        o.height = height;
        return o;
    }
};

TEST(PartialRedrawGameTest, FramesDrawnWhereTheyChangedMatchFramesDrawnWhole) {
    struct Size {
        int w, h;
    };
    // The default window, a fractional scale, and a window of another shape with bands beside the canvas.
    for (Size size : {Size{405, 720}, Size{540, 960}, Size{720, 1000}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        TempDir dir;
        PartialRedraw p(dir.path(), size.w, size.h);
        p.Frames(330, "loading and main menu", 15);
        p.game.Do("tap menu.chest");
        p.Frames(40, "chest window");
        p.game.Do("key back");
        p.Frames(40, "chest closed");
        p.game.Do("tap menu.play");
        p.Frames(30, "dungeon list");
        p.game.Do("tap select.dungeon.1");
        p.Frames(150, "dungeon entered");
        // A player's taps: tiles lit, fights, pickups, loot flying to the bar.
        for (int move = 0; move < 14; ++move) {
            const nlohmann::json next = p.game.Do("next-tap");
            if (next["move"] != "tap") {
                p.Frames(20, "waiting");
                continue;
            }
            const std::string id = next["id"].get<std::string>();
            p.game.Do("tap " + id);
            p.Frames(45, "after tap " + id, 3);
        }
        p.Frames(240, "dungeon idle", 20);
        // Partial frames did happen, or the comparison proves nothing.
        EXPECT_GT(p.partialFrames, 100);
    }
}

}  // namespace
