#include "game/ui/UITextTypeWriter.h"

#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"

namespace korvun {

namespace {

// Length of the piece starting at i that is written as one letter: a whole UTF-8 code point,
// together with any colour tags in front of it (a half-written tag would show as text).
size_t NextLetter(const std::string& s, size_t i) {
    const size_t start = i;
    while (i < s.size() && s[i] == '<') {
        const bool open = s.compare(i, 8, "<color=#") == 0, close = s.compare(i, 8, "</color>") == 0;
        const size_t end = (open || close) ? s.find('>', i) : std::string::npos;
        if (end == std::string::npos) break;
        i = end + 1;
    }
    if (i >= s.size()) return i - start;
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t n = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    ++i;
    for (size_t k = 1; k < n && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xc0) == 0x80; ++k) ++i;
    return i - start;
}

}  // namespace

void UITextTypeWriter::Awake() {
    if (!txt) txt = gameObject()->GetComponent<eng::Text>();
}

void UITextTypeWriter::SetLabel(const std::string& text) {
    if (txt) txt->SetText(text);
}

void UITextTypeWriter::Go(const std::string& _story) {
    story = _story;
    SetLabel("");
    _active = true;
    StopSequence(writing_);
    writing_ = StartSequence(Write());
    // Not able to run (an inactive object): nothing will write, so show it whole.
    if (!writing_ && _active) Finish();
}

eng::Sequence UITextTypeWriter::Write() {
    // A copy: Go or Finish may replace the text while this waits.
    const std::string text = story;
    std::string shown;
    bool first = true;
    for (size_t i = 0; i < text.size();) {
        if (!first && !_active) co_return;
        first = false;
        const size_t n = NextLetter(text, i);
        shown.append(text, i, n);
        i += n;
        SetLabel(shown);
        co_await eng::Wait(delay);
    }
    _active = false;
    writing_ = 0;
}

void UITextTypeWriter::Finish() {
    SetLabel(story);
    _active = false;
}

}  // namespace korvun
