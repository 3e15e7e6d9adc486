#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
class GameObject;
}  // namespace eng

namespace korvun {

// A banner under the heads-up bar that shows one message for a while.
class DungeonMessage : public eng::Component {
public:
    eng::GameObject* banner = nullptr;
    eng::Text* text = nullptr;
    float showFor = 2.0f;

    void Show(const std::string& _text, int _reward);
    bool shown() const;
    const std::string& lastText() const { return lastText_; }

private:
    eng::Sequence HideLater();
    uint64_t hideSeq_ = 0;
    std::string lastText_;
};

}  // namespace korvun
