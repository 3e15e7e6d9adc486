#pragma once
#include <string>

#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace korvun {

// The time left to the next stock; enabled only while the shop is shown.
class ShopCounter : public eng::Component {
public:
    eng::Text* counterText = nullptr;
    void OnEnable() override;
    void Update() override;
    const std::string& text() const { return text_; }

private:
    int lastSeconds_ = -1;
    std::string text_;
};

}  // namespace korvun
