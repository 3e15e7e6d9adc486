#include <gtest/gtest.h>

#include "engine/gfx/Text.h"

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
