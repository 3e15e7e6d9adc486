#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using testing_support::TempDir;

struct Pixel {
    int r, g, b;
};

Pixel At(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

int Difference(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// On windows of another shape than 9:16 the screen carries on past the canvas: the band between
// the canvas and the window's edge looks like the canvas next to it, not like black bars.
TEST(WindowShapeTest, BackdropAndBarsReachTheWindowEdges) {
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{720, 1560}, Shape{1280, 720}}) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        TempDir dir;
        testing_support::DrivenGame game(testing_support::SizedKnownPlayer(dir.path(), shape.w, shape.h));
        auto run = [&](const std::string& cmd) {
            auto r = nlohmann::json::parse(game.driver->Execute(cmd));
            ASSERT_TRUE(r["ok"].get<bool>()) << cmd << " -> " << r.dump();
        };
        run("advance 6");
        run("tap legal.accept");
        run("advance 1");
        const std::string menu = dir.path() + "/menu.png", floor = dir.path() + "/floor.png";
        run("screenshot " + menu);
        run("tap menu.play");
        run("advance 1");
        run("tap select.dungeon.1");
        run("advance 3");
        run("screenshot " + floor);
        for (const std::string& file : {menu, floor}) {
            SCOPED_TRACE(file);
            SDL_Surface* shot = IMG_Load(file.c_str());
            ASSERT_NE(shot, nullptr);
            ASSERT_EQ(shot->w, shape.w);
            // The canvas at its scale, centred; a point just inside each of its edges against the
            // window's own edge beyond it.
            const float ppu = std::min(shape.w / 360.0f, shape.h / 640.0f);
            const int left = static_cast<int>((shape.w - 360 * ppu) / 2), top = static_cast<int>((shape.h - 640 * ppu) / 2);
            const int inset = static_cast<int>(3 * ppu), cx = shape.w / 2, cy = shape.h / 2;
            ASSERT_TRUE(left > inset || top > inset);
            if (top > inset) {
                EXPECT_LE(Difference(At(shot, cx, 0), At(shot, cx, top + inset)), 40) << "top";
                EXPECT_LE(Difference(At(shot, cx, shape.h - 1), At(shot, cx, shape.h - top - inset)), 40) << "bottom";
            }
            if (left > inset) {
                EXPECT_LE(Difference(At(shot, 0, cy), At(shot, left + inset, cy)), 40) << "left";
                EXPECT_LE(Difference(At(shot, shape.w - 1, cy), At(shot, shape.w - left - inset, cy)), 40) << "right";
                // A bar runs on across the whole width.
                const int barY = shape.h - static_cast<int>(20 * ppu);
                EXPECT_LE(Difference(At(shot, 2 * inset, barY), At(shot, left + inset, barY)), 40)
                    << "bottom bar";
            }
            SDL_FreeSurface(shot);
        }
    }
}

}  // namespace
