#pragma once
#include <functional>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"

namespace korvun::ui {

// Builders for the screens, laid out in canvas units (top-left origin, y down); each
// object is placed by its centre, relative to whatever its parent's position is.
void Place(eng::GameObject* obj, float cx, float cy, float w, float h);
eng::GameObject* Node(eng::GameObject* parent, const std::string& name, float cx = 180, float cy = 320,
                      float w = 360, float h = 640);
eng::Image* Picture(eng::GameObject* parent, const std::string& name, float cx, float cy, float w, float h,
                    const std::string& sprite, eng::Color tint = {1, 1, 1, 1});
eng::Image* Fill(eng::GameObject* parent, const std::string& name, float cx, float cy, float w, float h, eng::Color c);
eng::Text* Label(eng::GameObject* parent, const std::string& name, float cx, float cy, float w, float h,
                 const std::string& text, float size, eng::Color c = {1, 1, 1, 1}, bool bold = false,
                 eng::HAlign align = eng::HAlign::Center);
// style: "gold", "blue", "red", "dark"
eng::Button* MakeButton(eng::GameObject* parent, const std::string& id, float cx, float cy, float w, float h,
                        const std::string& text, const std::string& style, std::function<void()> onClick,
                        float textSize = 18);
eng::Text* ButtonLabel(eng::Button* button);

}  // namespace korvun::ui
