/*
 * Checks the path a downloaded picture takes from raw PNG bytes to pixels, and the registry that
 * holds pictures in memory under generated names. The first test changes what the installed
 * platform decodes with: a failure flag on the null platform's decoder, then a decoder that
 * returns a wrong size, then no decoder. The platform is shared by the whole process, so the flag
 * and the platform are put back before the test ends.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "PngBytes.h"
#include "engine/gfx/Pictures.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/platform/Platform.h"
#include "platform/null/NullPlatform.h"

namespace {

using eng::PictureDecoder;
using eng::Pictures;
using eng::PixelImage;

// A decoder that hands back a picture of its own size, whatever the header says.
struct LyingDecoder final : PictureDecoder {
    bool DecodePng(std::string_view, PixelImage& out, std::string&) override {
        // 3 by 3 differs from the 4 by 3 in the header the test passes, so success alone must not
        // be enough.
        out = PixelImage(3, 3);
        return true;
    }
};

TEST(DownloadedPictureTest, OnlyAPngWithinTheLimitsThatDecodesToItsDeclaredSizeIsTaken) {
    auto& decoder = eng::null::Installed().pictures;
    struct Case {
        const char* name;
        std::string bytes;
        bool failDecoding;
        bool taken;
    };
    // The side limit holds for both sides: 1024 wide is taken, 1025 high is refused.
    const Case cases[] = {
        {"a small PNG", testing_support::PngBytes(4, 3), false, true},
        {"at the side limit", testing_support::PngBytes(1024, 1), false, true},
        {"over the side limit", testing_support::PngBytes(1, 1025), false, false},
        {"not a PNG", "\xff\xd8\xff\xe0 a jpeg, or so it says", false, false},
        {"a PNG signature alone", std::string("\x89PNG\r\n\x1a\n", 8), false, false},
        {"nothing", "", false, false},
        {"a PNG that does not decode", testing_support::PngBytes(4, 3), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        decoder.failDecoding = c.failDecoding;
        const std::optional<PixelImage> got = PictureDecoder::Downloaded(c.bytes);
        EXPECT_EQ(got.has_value(), c.taken);
    }
    // The last case left the flag set, and the good PNG below would fail with it.
    decoder.failDecoding = false;
    const std::optional<PixelImage> sized = PictureDecoder::Downloaded(testing_support::PngBytes(4, 3));
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->width, 4);
    EXPECT_EQ(sized->height, 3);

    // A decoder that disagrees with the header is not believed; none at all takes nothing.
    LyingDecoder liar;
    // Changing a copy of the current platform swaps the decoder and leaves its other services as
    // they were.
    eng::Platform p = eng::Platform::Current();
    p.pictures = &liar;
    eng::Platform::Install(p);
    EXPECT_FALSE(PictureDecoder::Downloaded(testing_support::PngBytes(4, 3)));
    p.pictures = nullptr;
    eng::Platform::Install(p);
    EXPECT_FALSE(PictureDecoder::Downloaded(testing_support::PngBytes(4, 3)));
    // Without this, later tests in the process would find a platform with no picture decoder.
    eng::null::Install();
}

TEST(DownloadedPictureTest, PicturesInMemoryHaveNamesOfTheirOwnAndAreDrawnNoLargerThanThemselves) {
    PixelImage a(40, 20);
    a.Clear({1, 0, 0, 1});
    // Other tests may have left bitmaps behind, so the count is compared with this one and not
    // with zero.
    const size_t before = Pictures::BitmapCount();
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) names.insert(Pictures::AddBitmap(a));
    EXPECT_EQ(names.size(), 3u);  // the same picture three times is three pictures
    const std::string name = *names.begin();
    EXPECT_TRUE(Pictures::Knows(name));

    struct Case {
        int w, h;        // the box asked for, in pixels
        int outW, outH;  // what is drawn into it
    };
    // Each side is cut to the box on its own: 40x20 in a 10x80 box becomes 10x20, so proportions
    // are not kept. An empty box still yields one pixel.
    for (const Case c : {Case{80, 80, 40, 20}, Case{20, 10, 20, 10}, Case{10, 80, 10, 20}, Case{0, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        PixelImage out;
        ASSERT_TRUE(Pictures::Generate(name, c.w, c.h, out));
        EXPECT_EQ(out.width, c.outW);
        EXPECT_EQ(out.height, c.outH);
        EXPECT_EQ(PixelImage::Unpack(out.pixels[0]).r, 1.0f);
    }
    for (const std::string& n : names) EXPECT_TRUE(Pictures::RemoveBitmap(n));
    // The loop has already removed this name, so a second removal must report failure.
    EXPECT_FALSE(Pictures::RemoveBitmap(name));
    EXPECT_FALSE(Pictures::Knows(name));
    PixelImage out;
    EXPECT_FALSE(Pictures::Generate(name, 10, 10, out));
    EXPECT_EQ(Pictures::BitmapCount(), before);
    // A removed name is never handed out again.
    const std::string next = Pictures::AddBitmap(a);
    EXPECT_EQ(names.count(next), 0u);
    Pictures::RemoveBitmap(next);
}

}  // namespace
