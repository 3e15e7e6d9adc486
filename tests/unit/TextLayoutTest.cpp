#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Session.h"

namespace {

// Every character is half the font size wide.
class FixedDevice : public eng::RenderDevice {
public:
    void BeginFrame(eng::Color) override {}
    void EndFrame() override {}
    void SetClip(const eng::Rect*) override {}
    void FillRect(const eng::Rect&, eng::Color) override {}
    void DrawPicture(const std::string&, const eng::Rect&, eng::Color, float, bool, bool, float) override {}
    eng::Vec2 MeasureText(std::string_view s, float size, bool) override {
        return {static_cast<float>(s.size()) * size * 0.5f, size};
    }
    void DrawText(std::string_view, float, bool, eng::Vec2, eng::Color, bool) override {}
    float PixelsPerUnit() const override { return 1; }
};

TEST(TextLayoutTest, ColourTagsSplitRunsAndNest) {
    FixedDevice d;
    auto lines = eng::TextLayout::Layout(d, "HP <color=#f00>45</color> of <color=#00ff00>50</color>", 10, false,
                                         {1, 1, 1, 1}, 1000, true);
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "HP ");
    EXPECT_EQ(runs[1].text, "45");
    EXPECT_EQ(runs[1].color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[2].text, " of ");
    EXPECT_EQ(runs[3].color, (eng::Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(runs[3].x, 45);  // "HP 45 of " is nine characters of 5 units
}

TEST(TextLayoutTest, WrapsAtWordsAndKeepsLineBreaks) {
    FixedDevice d;
    auto lines = eng::TextLayout::Layout(d, "one two three\nfour", 10, false, {1, 1, 1, 1}, 40, true);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].runs[0].text, "one two");  // 35 of 40 units
    EXPECT_FLOAT_EQ(lines[0].width, 35);
    EXPECT_EQ(lines[1].runs[0].text, "three");
    EXPECT_EQ(lines[2].runs[0].text, "four");
    auto narrow = eng::TextLayout::Layout(d, "unbreakable", 10, false, {1, 1, 1, 1}, 20, true);
    ASSERT_EQ(narrow.size(), 1u);  // a word longer than the line is kept whole
}

TEST(TextLayoutTest, MalformedTagsStayTextAndStrayClosersAreDropped) {
    EXPECT_EQ(eng::TextLayout::StripTags("<color=#zzz>x</color></color>y"), "<color=#zzz>xy");
    EXPECT_EQ(eng::TextLayout::StripTags("<color=#abc>gold</color> 5"), "gold 5");
}

}  // namespace

namespace {

// A label in a fixed box is drawn smaller until it fits, wrapped or on one line, and says when
// even its smallest size does not.
TEST(TextFitTest, TooLargeTextShrinksToItsBox) {
    struct Case {
        const char* what;
        std::string text;
        eng::Vec2 box;
        bool wrap;
        float size;  // drawn at
        size_t lines;
        bool fits;
    };
    constexpr float kFourSteps = 20 * 0.9f * 0.9f * 0.9f * 0.9f;
    const Case cases[] = {
        {"fits as it is", "short", {100, 30}, false, 20, 1, true},
        // 33 characters half a size wide: 330 at 20, and 216.5 at 0.9^4 of it, the first to fit.
        {"one long line", "Find the guardian of the dungeon!", {210, 32}, false, kFourSteps, 1, true},
        // Wrapped, the two lines stay too tall for the box down to the same size.
        {"wrapped, then too tall", "Find the guardian of the dungeon!", {210, 32}, true, kFourSteps, 1, true},
        {"two lines in a box for two", "Find the guardian of the dungeon!", {210, 50}, true, 20, 2, true},
        {"not even at half size", "Findtheguardianofthedungeon", {60, 32}, false, 0, 1, false},
    };
    FixedDevice d;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Session session;
        session.RegisterScene(0, "Test", [](eng::Scene&) {});
        eng::GameObject* o = session.LoadScene(0)->CreateRoot("label");
        o->SetSize(c.box);
        auto* t = o->AddComponent<eng::Text>();
        t->fontSize = 20;
        t->wrap = c.wrap;
        t->SetText(c.text);
        const eng::Text::Fit fit = t->FitIn(d);
        EXPECT_EQ(fit.fits, c.fits);
        EXPECT_EQ(fit.lines.size(), c.lines);
        if (!c.fits) {
            EXPECT_GE(fit.size, 10 - 0.01f);  // never below half its size
            continue;
        }
        EXPECT_NEAR(fit.size, c.size, 0.01f);
        for (const auto& line : fit.lines) EXPECT_LE(line.width, c.box.x * 1.04f + 0.5f);
    }
}

// A label popping in from scale 0 is measured by a real font at one pixel at least: there is
// no size to shrink it to, and it is left as it is (this once looped for ever).
TEST(TextFitTest, ALabelScaledToNothingIsLeftAsItIs) {
    struct OnePixelFloor : FixedDevice {
        eng::Vec2 MeasureText(std::string_view s, float size, bool) override {
            return {static_cast<float>(s.size()) * std::max(size, 1.0f) * 0.5f, std::max(size, 1.0f)};
        }
    } d;
    eng::Session session;
    session.RegisterScene(0, "Test", [](eng::Scene&) {});
    eng::GameObject* o = session.LoadScene(0)->CreateRoot("label");
    o->SetSize({100, 30});
    o->SetLocalScale({0, 0, 1});
    auto* t = o->AddComponent<eng::Text>();
    t->SetText("Find the guardian of the dungeon!");
    const eng::Text::Fit fit = t->FitIn(d);
    EXPECT_EQ(fit.size, 0);
    t->Draw(d, 1);
}

}  // namespace
