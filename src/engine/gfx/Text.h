#pragma once
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// One coloured piece of a laid-out line.
struct TextRun {
    std::string text;
    Color color;
    float x;  // offset from the line's left edge
};
struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

// Splits text with <color=#rgb>/<color=#rrggbb> ... </color> tags into runs and wraps it.
struct TextLayout {
    static std::vector<TextLine> Layout(RenderDevice& device, const std::string& text, float size, bool bold,
                                        Color base, float maxWidth, bool wrap);
    // The text without its tags.
    static std::string StripTags(const std::string& text);
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    float fontSize = 16;
    bool bold = false;
    bool wrap = true;
    bool outline = false;  // dark outline, for numbers over busy pictures
    HAlign halign = HAlign::Center;
    VAlign valign = VAlign::Middle;
    float lineSpacing = 1.15f;
    // A text too large for its box is drawn smaller, down to this share of its size, so that it
    // never runs past the box: wider than it, or taller where the box has a height.
    float minShrink = 0.5f;

    // The size the text is drawn at (canvas units, scale included), its lines, and whether
    // they fit the box even at the smallest size allowed.
    struct Fit {
        float size = 0;
        std::vector<TextLine> lines;
        bool fits = true;
    };
    Fit FitIn(RenderDevice& device, float groupAlpha = 1) const;

    void Draw(RenderDevice& device, float groupAlpha) override;

private:
    std::string text_;
};

}  // namespace eng
