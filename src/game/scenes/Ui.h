#pragma once
#include <functional>
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/scene/GameObject.h"
#include "game/ui/Palette.h"

namespace korvun::ui {

// Builders for the screens, laid out in canvas units (top-left origin, y down); each object is
// placed by its centre, relative to whatever its parent's position is. Each takes a small
// struct whose fields are named at the call: {.centre = {180, 138}, .size = {290, 32}, ...}.

struct Box {
    eng::Vec2 centre{180, 320};
    eng::Vec2 size{360, 640};  // the whole canvas by default
};

struct PictureProps {
    eng::Vec2 centre{180, 320};
    eng::Vec2 size{360, 640};
    std::string sprite{};
    eng::Color tint = palette::white;
};

struct FillProps {
    eng::Vec2 centre{180, 320};
    eng::Vec2 size{360, 640};
    eng::Color color = palette::white;
};

struct LabelProps {
    eng::Vec2 centre{180, 320};
    eng::Vec2 size{360, 640};
    std::string text{};
    float fontSize = 18;
    eng::Color color = palette::white;
    bool bold = false;
    eng::HAlign align = eng::HAlign::Center;
    bool outline = false;  // a dark outline and shadow, for text over pictures
};

struct ButtonProps {
    eng::Vec2 centre{180, 320};
    eng::Vec2 size{};
    std::string text{};
    std::string style = "gold";  // the picture ui:button_<style>: gold, blue, red, dark
    float fontSize = 18;
};

void Place(eng::GameObject* obj, const Box& box);
eng::GameObject* Node(eng::GameObject* parent, const std::string& name, const Box& box = {});
eng::Image* Picture(eng::GameObject* parent, const std::string& name, const PictureProps& props);
eng::Image* Fill(eng::GameObject* parent, const std::string& name, const FillProps& props);
eng::Text* Label(eng::GameObject* parent, const std::string& name, const LabelProps& props);
eng::Button* MakeButton(eng::GameObject* parent, const std::string& id, const ButtonProps& props,
                        std::function<void()> onClick);
eng::Text* ButtonLabel(eng::Button* button);

}  // namespace korvun::ui
