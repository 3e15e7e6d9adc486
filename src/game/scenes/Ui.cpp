#include "game/scenes/Ui.h"

namespace korvun::ui {

void Place(eng::GameObject* obj, float cx, float cy, float w, float h) {
    eng::Vec3 world = eng::CanvasToWorld({cx, cy});
    obj->SetLocalPosition(obj->parent() ? obj->parent()->InverseTransformPoint(world) : world);
    obj->SetSize({w, h});
}

eng::GameObject* Node(eng::GameObject* parent, const std::string& name, float cx, float cy, float w, float h) {
    eng::GameObject* o = parent->AddChild(name);
    Place(o, cx, cy, w, h);
    return o;
}

eng::Image* Picture(eng::GameObject* parent, const std::string& name, float cx, float cy, float w, float h,
                    const std::string& sprite, eng::Color tint) {
    eng::Image* img = Node(parent, name, cx, cy, w, h)->AddComponent<eng::Image>();
    img->SetSprite({sprite});
    img->SetColor(tint);
    return img;
}

eng::Image* Fill(eng::GameObject* parent, const std::string& name, float cx, float cy, float w, float h, eng::Color c) {
    eng::Image* img = Node(parent, name, cx, cy, w, h)->AddComponent<eng::Image>();
    img->SetColor(c);
    return img;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, float cx, float cy, float w, float h,
                 const std::string& text, float size, eng::Color c, bool bold, eng::HAlign align) {
    eng::Text* t = Node(parent, name, cx, cy, w, h)->AddComponent<eng::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->SetColor(c);
    t->bold = bold;
    t->halign = align;
    return t;
}

eng::Button* MakeButton(eng::GameObject* parent, const std::string& id, float cx, float cy, float w, float h,
                        const std::string& text, const std::string& style, std::function<void()> onClick,
                        float textSize) {
    eng::GameObject* o = Node(parent, id, cx, cy, w, h);
    eng::Image* img = o->AddComponent<eng::Image>();
    img->SetSprite({"ui:button_" + style});
    auto* b = o->AddComponent<eng::Button>();
    b->id = id;
    b->targetGraphic = img;
    b->onClick = std::move(onClick);
    eng::Color tc = style == "gold" ? eng::Color::Hex(0x3a2208) : eng::Color{1, 1, 1, 1};
    eng::Text* label = Label(o, "Label", cx, cy - 1, w - 12, h, text, textSize, tc, true);
    label->wrap = false;
    return b;
}

eng::Text* ButtonLabel(eng::Button* button) {
    eng::GameObject* l = button->gameObject()->FindChild("Label");
    return l ? l->GetComponent<eng::Text>() : nullptr;
}

}  // namespace korvun::ui
