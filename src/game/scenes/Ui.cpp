/*
 * Turns canvas boxes into scene objects. The picture, fill, label and button builders go through
 * Node, which hangs a new child under the parent and lets Place set its position and size; then
 * they add their component and copy the props on to it. MakeButton builds its caption with Label,
 * and ButtonLabel finds that caption again by its name.
 */
#include "game/scenes/Ui.h"

namespace korvun::ui {

void Place(eng::GameObject* obj, const Box& box) {
    eng::Vec3 world = eng::CanvasToWorld(box.centre);
    // Canvas coordinates stay absolute at any depth: the point is turned into world space and then
    // into the parent's, as the parent stands at this moment. Place a parent before its children.
    obj->SetLocalPosition(obj->parent() ? obj->parent()->InverseTransformPoint(world) : world);
    obj->SetSize(box.size);
}

eng::GameObject* Node(eng::GameObject* parent, const std::string& name, const Box& box) {
    eng::GameObject* o = parent->AddChild(name);
    Place(o, box);
    return o;
}

eng::Image* Picture(eng::GameObject* parent, const std::string& name, const PictureProps& props) {
    eng::Image* img = Node(parent, name, {props.centre, props.size})->AddComponent<eng::Image>();
    img->SetSprite({props.sprite});
    img->SetColor(props.tint);
    return img;
}

eng::Image* Fill(eng::GameObject* parent, const std::string& name, const FillProps& props) {
    eng::Image* img = Node(parent, name, {props.centre, props.size})->AddComponent<eng::Image>();
    img->SetColor(props.color);
    return img;
}

eng::Text* Label(eng::GameObject* parent, const std::string& name, const LabelProps& props) {
    eng::Text* t = Node(parent, name, {props.centre, props.size})->AddComponent<eng::Text>();
    t->SetText(props.text);
    t->fontSize = props.fontSize;
    t->SetColor(props.color);
    t->bold = props.bold;
    t->halign = props.align;
    t->outline = props.outline;
    return t;
}

eng::Button* MakeButton(eng::GameObject* parent, const std::string& id, const ButtonProps& props,
                        std::function<void()> onClick) {
    eng::GameObject* o = Node(parent, id, {props.centre, props.size});
    eng::Image* img = o->AddComponent<eng::Image>();
    img->SetSprite({"ui:button_" + props.style});
    auto* b = o->AddComponent<eng::Button>();
    b->id = id;
    b->targetGraphic = img;
    b->onClick = std::move(onClick);
    // A button 112 wide gets a caption box 100 wide, 6 free on either side; one unit less in y
    // lifts it slightly.
    eng::Text* label = Label(o, "Label",
                             {.centre = {props.centre.x, props.centre.y - 1},
                              .size = {props.size.x - 12, props.size.y},
                              .text = props.text,
                              .fontSize = props.fontSize,
                              .color = props.style == "gold" ? palette::goldButtonText : palette::white,
                              .bold = true});
    label->wrap = false;
    return b;
}

// Null when the button has no child called "Label" or that child has no text, so callers check it.
eng::Text* ButtonLabel(eng::Button* button) {
    eng::GameObject* l = button->gameObject()->FindChild("Label");
    return l ? l->GetComponent<eng::Text>() : nullptr;
}

}  // namespace korvun::ui
