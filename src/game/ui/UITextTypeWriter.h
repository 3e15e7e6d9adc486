#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace korvun {

// Writes a text into its label letter by letter, one letter every `delay` seconds of game time.
class UITextTypeWriter : public eng::Component {
public:
    eng::Text* txt = nullptr;  // the label; the one on this object when unset
    float delay = 0.1f;        // seconds per letter
    std::string story;         // the whole text being written

    bool active() const { return _active; }
    void Go(const std::string& _story);
    // Shows the whole text at once; a writing sequence stops at its next step.
    void Finish();

protected:
    void Awake() override;

private:
    eng::Sequence Write();
    void SetLabel(const std::string& text);
    bool _active = false;
    uint64_t writing_ = 0;
};

}  // namespace korvun
