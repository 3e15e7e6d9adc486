#include "game/scenes/Ui.h"

namespace korvun::ui {

void Place(eng::GameObject* obj, const Box& box) {
    eng::Vec3 world = eng::CanvasToWorld(box.centre);
    obj->SetLocalPosition(obj->parent() ? obj->parent()->InverseTransformPoint(world) : world);
    obj->SetSize(box.size);
}

eng::GameObject* Node(eng::GameObject* parent, const std::string& name, const Box& box) {
    eng::GameObject* o = parent->AddChild(name);
    Place(o, box);
    return o;
}

eng::Image* Picture(eng::GameObject* parent, const std::string& name, const PictureSpec& spec) {
    eng::Image* img = Node(parent, name, {spec.centre, spec.size})->AddComponent<eng::Image>();
    img->SetSprite({spec.sprite});
    img->SetColor(spec.tint);
    return img;
}

eng::Image* Fill(eng::GameObject* parent, const std::string& name, const FillSpec& spec) {
    eng::Image* img = Node(parent, name, {spec.centre, spec.size})->AddComponent<eng::Image>();
    img->SetColor(spec.color);
    return img;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, const LabelSpec& spec) {
    eng::Text* t = Node(parent, name, {spec.centre, spec.size})->AddComponent<eng::Text>();
    t->SetText(spec.text);
    t->fontSize = spec.fontSize;
    t->SetColor(spec.color);
    t->bold = spec.bold;
    t->halign = spec.align;
    return t;
}

eng::Button* MakeButton(eng::GameObject* parent, const std::string& id, const ButtonSpec& spec,
                        std::function<void()> onClick) {
    eng::GameObject* o = Node(parent, id, {spec.centre, spec.size});
    eng::Image* img = o->AddComponent<eng::Image>();
    img->SetSprite({"ui:button_" + spec.style});
    auto* b = o->AddComponent<eng::Button>();
    b->id = id;
    b->targetGraphic = img;
    b->onClick = std::move(onClick);
    eng::Text* label = Label(o, "Label",
                             {.centre = {spec.centre.x, spec.centre.y - 1},
                              .size = {spec.size.x - 12, spec.size.y},
                              .text = spec.text,
                              .fontSize = spec.fontSize,
                              .color = spec.style == "gold" ? palette::goldButtonText : palette::white,
                              .bold = true});
    label->wrap = false;
    return b;
}

eng::Text* ButtonLabel(eng::Button* button) {
    eng::GameObject* l = button->gameObject()->FindChild("Label");
    return l ? l->GetComponent<eng::Text>() : nullptr;
}

}  // namespace korvun::ui
