/*
 * Checks the helpers that turn numbers and artefacts into text and that fit an image to a sprite.
 * The number tests compare plain calls with tables of expected text. The description tests fill
 * the shared Localisation store, so their fixture clears it and the globals before and after each
 * test. The sprite tests make one image in a bare session and read its name and size back after
 * ApplySprite.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "engine/gfx/Image.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/Session.h"
#include "game/combat/Artefact.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "TestSupport.h"

namespace {

using korvun::Helpers;

TEST(HelpersTest, IntegersGetEnglishGroupSeparators) {
    struct Case {
        int32_t number;
        const char* text;
    };
    // Groups are counted from the right and the sign is no digit, so -999 has no comma. INT32_MIN
    // is listed because its positive value does not fit in 32 bits: code that simply negates the
    // number would overflow.
    for (Case c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"}, Case{100000, "100,000"},
                   Case{1234567, "1,234,567"}, Case{-999, "-999"}, Case{-1234, "-1,234"},
                   Case{INT32_MAX, "2,147,483,647"}, Case{INT32_MIN, "-2,147,483,648"}}) {
        EXPECT_EQ(Helpers::NumberToString(c.number), c.text) << c.number;
    }
}

TEST(HelpersTest, FloatsUseHashPatterns) {
    struct Case {
        float number;
        int32_t decimals;
        const char* text;
    };
    // Ties go to the even digit: 1.5 and 2.5 both give 2. A lone zero before the point is dropped,
    // so 0 without decimals is an empty text. Rounding can carry, as 99.96 to 100.0, and a
    // negative number that rounds to zero loses its sign. Unlike the integers, thousands are not
    // grouped.
    for (Case c : {Case{0, 0, ""}, Case{0, 1, ".0"}, Case{0.5f, 1, ".5"}, Case{0.5f, 0, ""},  // half to even: 0
                   Case{1.5f, 0, "2"}, Case{2.5f, 0, "2"}, Case{3.5f, 0, "4"}, Case{0.25f, 1, ".2"},
                   Case{0.75f, 1, ".8"}, Case{10, 1, "10.0"}, Case{12.345f, 2, "12.35"},
                   Case{12.345f, 5, "12.35"},  // two decimals at most
                   Case{7, -1, "7"}, Case{1234567, 0, "1234567"}, Case{99.96f, 1, "100.0"},
                   Case{-0.5f, 1, "-.5"}, Case{-2.5f, 0, "-2"}, Case{-0.04f, 1, ".0"}, Case{-1234.5f, 2, "-1234.50"}}) {
        EXPECT_EQ(Helpers::NumberToString(c.number, c.decimals), c.text) << c.number << " / " << c.decimals;
    }
}

struct HelpersLocalisedTest : ::testing::Test {
    testing_support::TempDir dir;
    void SetUp() override {
        korvun::Globals::Reset();
        eng::Localisation::Clear();
    }
    void TearDown() override {
        eng::Localisation::Clear();
        korvun::Globals::Reset();
    }
    void LoadTexts(const std::string& texts) {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // Load reads it. The argument goes in as raw JSON members, quotes and commas included.
        std::ofstream(dir.path() + "/en.json") << R"({"language": "English", "texts": {)" << texts << "}}";
        // ASSERT leaves only this helper; a test that called it would still run on.
        ASSERT_TRUE(eng::Localisation::Load(dir.path()));
    }
};

TEST_F(HelpersLocalisedTest, ArtefactDescriptionFillsInChanceAndStrength) {
    LoadTexts(R"("artefact_desc_3": "|PRB| chance to heal |STR|%; |STR| at most.", "UI_spell_bonus": "Weapon bonus")");
    EXPECT_EQ(Helpers::ArtefactDescription(nullptr), "");

    korvun::Artefact a;
    a.index = 3;
    a.probability = 12.25f;
    a.strength = 1500;
    // 12.25 is rounded to the even digit, 12.2, and gets its percent sign from the code, while the
    // one after 1,500 is part of the text. Both places that name the strength are filled.
    EXPECT_EQ(Helpers::ArtefactDescription(&a), "12.2% chance to heal 1,500%; 1,500 at most.");
    a.probability = 10;
    a.strength = 4;
    EXPECT_EQ(Helpers::ArtefactDescription(&a), "10.0% chance to heal 4%; 4 at most.");

    // A key without a text shows the key.
    a.index = 77;
    EXPECT_EQ(Helpers::ArtefactDescription(&a), "artefact_desc_77");
}

TEST_F(HelpersLocalisedTest, ShippedTextsDescribeEveryArtefactPower) {
    ASSERT_TRUE(eng::Localisation::Load(std::string(KORVUN_SOURCE_DATA_DIR) + "/i18n"));
    EXPECT_TRUE(eng::Localisation::Has("UI_spell_bonus"));
    korvun::Artefact a;
    a.probability = 10;
    a.strength = 3;
    for (a.index = 1; a.index <= 23; ++a.index) {
        // Both checks are needed. A bar left in the text means a placeholder was not filled, but a
        // missing text comes back as its key, which has no bar and would pass that check alone.
        const std::string text = Helpers::ArtefactDescription(&a);
        EXPECT_TRUE(eng::Localisation::Has("artefact_desc_" + std::to_string(a.index))) << a.index;
        EXPECT_EQ(text.find('|'), std::string::npos) << text;
    }
}

struct HelpersSpriteTest : ::testing::Test {
    eng::Session session;
    // Belongs to the scene that the session holds; the scene's build function is empty, so this
    // image is all it gets.
    eng::Image* image = nullptr;
    void SetUp() override {
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        image = session.LoadScene(0)->CreateRoot("Icon")->AddComponent<eng::Image>();
    }
    void Size(eng::Vec2 s) { image->gameObject()->SetSize(s); }
    eng::Vec2 Size() const { return image->gameObject()->size(); }
};

TEST_F(HelpersSpriteTest, TheLongerSideOfTheSpriteFillsTheImage) {
    struct Case {
        eng::Vec2 rect, sprite, expected;
    };
    // The longer side of the rectangle becomes the longer side of the sprite, and the other side
    // follows its proportions. For 100x50 and a 64x128 sprite, the height is 100 and the width 100
    // * 64 / 128 = 50, so the image can grow past its old height.
    for (Case c : {Case{{100, 50}, {64, 128}, {50, 100}},   // tall sprite
                   Case{{100, 50}, {200, 100}, {100, 50}},  // wide sprite
                   Case{{30, 80}, {1, 2}, {40, 80}},        // the image's longer side counts
                   Case{{40, 40}, {90, 30}, {40, 40.0f / 3}}, Case{{100, 50}, {128, 128}, {100, 100}}}) {
        // Set again for each case, because ApplySprite changes the very rectangle it measures.
        Size(c.rect);
        Helpers::ApplySprite(image, eng::Sprite{"emoji:🗡"}, c.sprite);
        EXPECT_EQ(image->sprite().name, "emoji:🗡");
        EXPECT_FLOAT_EQ(Size().x, c.expected.x) << c.sprite.x << "x" << c.sprite.y;
        EXPECT_FLOAT_EQ(Size().y, c.expected.y) << c.sprite.x << "x" << c.sprite.y;
    }
}

TEST_F(HelpersSpriteTest, PicturesWithoutASizeFitAsSquaresAndEmptySpritesChangeNothing) {
    Size({120, 60});
    Helpers::ApplySprite(image, eng::Sprite{"emoji:🛡"});
    EXPECT_EQ(image->sprite().name, "emoji:🛡");
    EXPECT_EQ(Size(), (eng::Vec2{120, 120}));

    // Back to an oblong, since the call above left a square; a wrong resize by the empty sprites
    // would show here.
    Size({120, 60});
    Helpers::ApplySprite(image, eng::Sprite{});
    Helpers::ApplySprite(image, eng::Sprite{}, {10, 20});
    EXPECT_EQ(image->sprite().name, "emoji:🛡");
    EXPECT_EQ(Size(), (eng::Vec2{120, 60}));

    // A sprite size that cannot be fitted shows the sprite and leaves the rectangle.
    Helpers::ApplySprite(image, eng::Sprite{"emoji:🏹"}, {0, 20});
    // Fitting a width of 0 would shrink the image to nothing, 120 * 0 / 20, so only the picture
    // changes.
    EXPECT_EQ(image->sprite().name, "emoji:🏹");
    EXPECT_EQ(Size(), (eng::Vec2{120, 60}));
}

}  // namespace
