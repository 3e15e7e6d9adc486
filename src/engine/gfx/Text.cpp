/*
 * Turns a string with colour tags into positioned runs and draws them inside the object's canvas
 * rectangle. Tokenise cuts the string into words, single spaces and line breaks, each with its
 * colour; Layout measures these and gathers them into lines. FitIn repeats Layout at smaller sizes
 * until the lines fit the box, and Draw aligns and paints what FitIn returns. No layout is kept
 * between calls, so each Draw that shows something measures the text again.
 */
#include "engine/gfx/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

// An equal text returns early, so setting the same string every frame does not mark the session
// dirty. Without a current session the text is still stored.
void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    if (Session* s = Session::current()) s->MarkDirty();
}

namespace {

// Takes 3, 6 or 8 hex digits in either case; any other length or character returns false and
// leaves out untouched. A single digit is doubled by the factor 17: "f80" gives 255, 136, 0, the
// same as "ff8800".
bool ParseHexColor(const std::string& hex, Color& out) {
    auto nib = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<int> v;
    for (char c : hex) {
        int n = nib(c);
        if (n < 0) return false;
        v.push_back(n);
    }
    if (v.size() == 3) {
        out = {v[0] * 17 / 255.0f, v[1] * 17 / 255.0f, v[2] * 17 / 255.0f, 1};
        return true;
    }
    if (v.size() == 6 || v.size() == 8) {
        out = {(v[0] * 16 + v[1]) / 255.0f, (v[2] * 16 + v[3]) / 255.0f, (v[4] * 16 + v[5]) / 255.0f,
               v.size() == 8 ? (v[6] * 16 + v[7]) / 255.0f : 1.0f};
        return true;
    }
    return false;
}

struct Piece {
    std::string text;
    Color color;
    bool newline = false;
};

// Splits into words and spaces with their colours; unknown tags stay as text.
std::vector<Piece> Tokenise(const std::string& text, Color base) {
    std::vector<Piece> out;
    // The bottom entry is the base colour and is never popped, so stack.back() is valid even after
    // a surplus closing tag.
    std::vector<Color> stack{base};
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) out.push_back({cur, stack.back()});
        cur.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 8, "<color=#") == 0) {
            size_t end = text.find('>', i);
            Color c;
            if (end != std::string::npos && ParseHexColor(text.substr(i + 8, end - i - 8), c)) {
                // The word so far must go out before the push, or it would take the new tag's
                // colour.
                flush();
                // The tag's own alpha is multiplied by the base's, so coloured parts fade together
                // with the rest of the text.
                stack.push_back(c.WithAlpha(c.a * base.a));
                i = end + 1;
                continue;
            }
        }
        if (text.compare(i, 8, "</color>") == 0) {
            flush();
            if (stack.size() > 1) stack.pop_back();
            i += 8;
            continue;
        }
        char ch = text[i];
        if (ch == '\n') {
            flush();
            out.push_back({"", stack.back(), true});
            ++i;
            continue;
        }
        if (ch == ' ') {
            flush();
            out.push_back({" ", stack.back()});
            ++i;
            continue;
        }
        cur += ch;
        ++i;
    }
    flush();
    return out;
}

}  // namespace

std::string TextLayout::StripTags(const std::string& text) {
    std::string out;
    // Colours are thrown away here, so any base will do. A line break piece has empty text and
    // must be put back by its flag.
    for (const Piece& p : Tokenise(text, {})) out += p.newline ? std::string("\n") : p.text;
    return out;
}

std::vector<TextLine> TextLayout::Layout(RenderDevice& device, const std::string& text, float size, bool bold,
                                         Color base, float maxWidth, bool wrap) {
    std::vector<TextLine> lines(1);
    float spaceW = device.MeasureText(" ", size, bold).x;
    float x = 0;
    auto append = [&](const std::string& s, Color c, float w) {
        TextLine& line = lines.back();
        // Neighbours of one colour share a run and are drawn in one call; x is stored only where a
        // run starts.
        if (!line.runs.empty() && line.runs.back().color == c) {
            line.runs.back().text += s;
        } else {
            line.runs.push_back({s, c, x});
        }
        x += w;
        line.width = x;
    };
    for (const Piece& p : Tokenise(text, base)) {
        if (p.newline) {
            lines.push_back({});
            x = 0;
            continue;
        }
        if (p.text == " ") {
            // Spaces at the start of a line are dropped, so a wrapped line begins with its word.
            if (x > 0) append(" ", p.color, spaceW);
            continue;
        }
        float w = device.MeasureText(p.text, size, bold).x;
        // Font sizes snap to whole pixels, so a line may come out a little wider than laid out.
        if (wrap && x > 0 && x + w > maxWidth * 1.04f + 0.5f) {
            TextLine& line = lines.back();
            // Drop a trailing space before breaking.
            if (!line.runs.empty() && !line.runs.back().text.empty() && line.runs.back().text.back() == ' ') {
                line.runs.back().text.pop_back();
                line.width -= spaceW;
                if (line.runs.back().text.empty()) line.runs.pop_back();
            }
            // push_back may move the lines, so the reference above must not be used after it;
            // append fetches lines.back() afresh.
            lines.push_back({});
            x = 0;
        }
        append(p.text, p.color, w);
    }
    for (TextLine& line : lines)
        while (!line.runs.empty() && line.runs.back().text == " ") {
            line.runs.pop_back();
            line.width -= spaceW;
        }
    return lines;
}

Text::Fit Text::FitIn(RenderDevice& device, float groupAlpha) const {
    Color base = color_;
    base.a *= groupAlpha;
    const GameObject* o = gameObject();
    const float full = fontSize * std::fabs(o->lossyScale().y);
    const Rect r = o->CanvasRect();
    // As in the layout: whole-pixel font sizes may come out a little wider than measured.
    auto fits = [&](const std::vector<TextLine>& lines, float size) {
        for (const TextLine& line : lines)
            if (line.width > r.w * 1.04f + 0.5f) return false;
        // A box without height limits only the width.
        return r.h <= 0 || size * lineSpacing * static_cast<float>(lines.size()) <= r.h + 0.5f;
    };
    Fit fit{full, TextLayout::Layout(device, text_, full, bold, base, r.w, wrap), true};
    // A label scaled to nothing (popping in) has no size to give up.
    if (text_.empty() || full < 1 || fits(fit.lines, fit.size)) return fit;
    // Smaller in steps of a tenth until it fits; the smallest allowed size when nothing does.
    const float smallest = full * std::clamp(minShrink, 0.1f, 1.0f);
    float size = full;
    // With size 20 and minShrink 0.5 it tries 18, 16.2, 14.58, 13.12, 11.81 and 10.63, then stops
    // as 9.57 is below 10. Each size is laid out anew because the line breaks can change. If none
    // fits, the last size tried is returned with fits false.
    for (int step = 0; step < 24; ++step) {
        size *= 0.9f;
        if (size < smallest - 0.01f) break;
        fit.size = size;
        fit.lines = TextLayout::Layout(device, text_, size, bold, base, r.w, wrap);
        if (fits(fit.lines, size)) return fit;
    }
    fit.fits = false;
    return fit;
}

void Text::Draw(RenderDevice& device, float groupAlpha) {
    if (text_.empty()) return;
    Color base = color_;
    base.a *= groupAlpha;
    // This alpha serves only the early exit; FitIn works it out again for the colours of the runs.
    if (base.a <= 0.001f) return;
    const GameObject* o = gameObject();
    Rect r = o->CanvasRect();
    Fit fit = FitIn(device, groupAlpha);
    const float size = fit.size;
    const std::vector<TextLine>& lines = fit.lines;
    float lineH = size * lineSpacing;
    float total = lineH * static_cast<float>(lines.size());
    float y = r.y;
    if (valign == VAlign::Middle) y = r.y + (r.h - total) * 0.5f;
    if (valign == VAlign::Bottom) y = r.y + r.h - total;
    for (const TextLine& line : lines) {
        float x = r.x;
        if (halign == HAlign::Center) x = r.x + (r.w - line.width) * 0.5f;
        if (halign == HAlign::Right) x = r.x + r.w - line.width;
        // The text is centred in its line's height: size 20 with spacing 1.15 gives lines of 23,
        // so it starts 1.5 lower.
        for (const TextRun& run : line.runs)
            device.DrawText(run.text, size, bold, {x + run.x, y + (lineH - size) * 0.5f}, run.color, outline);
        y += lineH;
    }
}

}  // namespace eng
