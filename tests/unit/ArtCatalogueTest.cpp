#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/gfx/ArtCatalogue.h"
#include "engine/platform/DataReader.h"

namespace {

using eng::ArtCatalogue;
using eng::Color;
using eng::PixelImage;

float Luma(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The catalogue resolves only "art:" names it has; each source kind has its own file.
TEST(ArtCatalogueTest, ResolvesItsOwnNamesToTheirFiles) {
    eng::DataReport report;
    const eng::DataReader data("art.json", R"({"badges": {"gear": "#336699"}, "pictures": {
        "rat": {"fluent": "1f400", "fallback": "emoji:🐀", "rim": true},
        "chest": {"icon": "locked-chest", "badge": "gear", "fallback": "emoji:🧰"}}})", report);
    ArtCatalogue::Install(ArtCatalogue::Read(data), "/art");
    EXPECT_TRUE(report.empty());
    const eng::ArtPicture* rat = ArtCatalogue::Find("art:rat");
    ASSERT_NE(rat, nullptr);
    EXPECT_EQ(rat->File(), "fluent/1f400.webp");
    EXPECT_TRUE(rat->rim);
    EXPECT_FALSE(rat->badge);
    const eng::ArtPicture* chest = ArtCatalogue::Find("art:chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->File(), "icons/locked-chest.svg");
    ASSERT_TRUE(chest->badge);
    EXPECT_EQ(*chest->badge, Color::Hex(0x336699));
    EXPECT_EQ(chest->fallback, "emoji:🧰");
    for (const char* other : {"rat", "emoji:🐀", "art:", "art:mouse", "tile:rat"}) EXPECT_EQ(ArtCatalogue::Find(other), nullptr) << other;
    ArtCatalogue::Clear();
    EXPECT_EQ(ArtCatalogue::Find("art:rat"), nullptr);
}

// A black figure gets a light halo just outside its outline, which stands out on the darkest
// tile; the figure itself and the far background stay as they were.
TEST(ArtCatalogueTest, TheRimLightsTheOutlineOfADarkFigure) {
    PixelImage img(256, 256);
    img.FillCircle(128, 128, 80, Color{0.05f, 0.05f, 0.08f, 1});
    const uint32_t centre = img.pixels[128 * 256 + 128];
    ArtCatalogue::BakeRim(img);
    EXPECT_EQ(img.pixels[128 * 256 + 128], centre);
    const Color halo = PixelImage::Unpack(img.pixels[128 * 256 + 128 + 84]);
    EXPECT_GT(halo.a, 0.6f);
    EXPECT_GT(Luma(halo), 0.8f);
    EXPECT_EQ(img.pixels[0] >> 24, 0u);
    // Shrunk to a 40 px tile, the edge still reads: the halo is far brighter than the figure.
    const PixelImage small = img.Downscale(40, 40);
    const Color edge = PixelImage::Unpack(small.pixels[20 * 40 + 20 + 13]);
    EXPECT_GT(Luma(edge) * edge.a, 0.4f);
}

// A badge is a disc of its colour with the silhouette in white on it.
TEST(ArtCatalogueTest, ABadgeIsAWhiteSilhouetteOnItsColour) {
    const Color blue = Color::Hex(0x3b78d8);
    const int icon = ArtCatalogue::BadgeIconSize(64, 64);
    EXPECT_LT(icon, 64);
    PixelImage silhouette(icon, icon);
    silhouette.FillRect(icon / 2.0f - 4, 0, 8, static_cast<float>(icon), Color{1, 1, 1, 1});  // a bar
    const PixelImage badge = ArtCatalogue::Badge(silhouette, 64, 64, blue);
    ASSERT_EQ(badge.width, 64);
    const Color middle = PixelImage::Unpack(badge.pixels[32 * 64 + 32]);
    EXPECT_NEAR(middle.r, 1, 0.02);
    EXPECT_NEAR(middle.b, 1, 0.02);
    const Color side = PixelImage::Unpack(badge.pixels[40 * 64 + 14]);  // on the disc, off the bar
    EXPECT_NEAR(side.b, blue.b, 0.05);
    EXPECT_NEAR(side.r, blue.r, 0.05);
    EXPECT_EQ(badge.pixels[0] >> 24, 0u);  // round: the corners stay clear
}

// The screens name their pictures in code ("art:heart"); each must be in the shipped catalogue,
// which the data check cannot see from the data alone.
TEST(ArtCatalogueTest, EveryPictureTheScreensNameIsInTheCatalogue) {
    namespace fs = std::filesystem;
    std::ifstream in(std::string(KORVUN_SOURCE_DIR) + "/data/art.json");
    std::stringstream text;
    text << in.rdbuf();
    eng::DataReport report;
    const ArtCatalogue::Table table = ArtCatalogue::Read(eng::DataReader("art.json", text.str(), report));
    ASSERT_TRUE(report.empty());
    const std::regex name("\"art:([a-z0-9-]*)\"");
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(KORVUN_SOURCE_DIR) / "src" / "game")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream file(entry.path());
        std::stringstream source;
        source << file.rdbuf();
        const std::string code = source.str();
        for (std::sregex_iterator it(code.begin(), code.end(), name), end; it != end; ++it, ++seen)
            EXPECT_TRUE(table.count((*it)[1].str())) << entry.path().filename() << " names art:" << (*it)[1];
    }
    EXPECT_GT(seen, 40);  // the scan found the screens' pictures at all
}

}  // namespace
