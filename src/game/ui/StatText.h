#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace korvun {

class Animation;

// A number on screen that can pulse when it changes.
class StatText : public eng::Component {
public:
    eng::Text* text = nullptr;
    Animation* anim = nullptr;  // optional
    void SetAnimatedText(const std::string& _text, bool _animate);
};

}  // namespace korvun
