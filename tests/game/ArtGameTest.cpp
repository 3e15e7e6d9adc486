#include <gtest/gtest.h>

#include "DrivenGame.h"
#include "TestSupport.h"

namespace {

using nlohmann::json;
using testing_support::DrivenGame;
using testing_support::TempDir;

// On the largest phone window every picture stays sharp: none is stretched past one and a half
// times its source, on the menu (the hero's figure is the largest) and on a floor in play.
TEST(ArtGameTest, AtTheLargestWindowNoPictureIsStretchedPastOneAndAHalfItsSource) {
#ifndef KORVUN_TESTS_HAVE_ART
    GTEST_SKIP() << "built without the art sets: the emoji font's glyphs are smaller";
#else
    TempDir dir;
    DrivenGame p(testing_support::SizedKnownPlayer(dir.path(), 1080, 1920));
    p.Do("advance 8");
    p.Do("tap legal.accept");
    p.Do("advance 2");
    auto upscale = [&] { return p.Do("state")["render"]["maxPictureUpscale"].get<double>(); };
    const double menu = upscale();
    EXPECT_GT(menu, 0.5);  // the hero is drawn, from the art
    EXPECT_LE(menu, 1.5);
    p.Do("tap menu.play");
    p.Do("advance 1");
    p.Do("tap select.dungeon.1");
    p.Do("advance 3");
    p.driver->Execute("play-through 12");  // a few taps into the floor: monsters show
    p.Do("advance 1");
    json st = p.Do("state");
    ASSERT_NE(st["dungeon"], nullptr);
    EXPECT_LE(st["render"]["maxPictureUpscale"].get<double>(), 1.5);
#endif
}

}  // namespace
