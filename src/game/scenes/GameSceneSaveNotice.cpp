#include "engine/scene/Scene.h"
#include "game/persistence/SaveNotice.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"

namespace korvun {

void BuildSaveNotice(GameSceneParts& parts) {
    auto* notice = parts.controllers->AddComponent<SaveNotice>();
    // Over the faders, so it shows through a screen change; it takes no taps.
    eng::GameObject* root = parts.scene->CreateRoot("SaveNotice");
    root->sortOrder = 70;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    eng::Image* box = ui::Picture(root, "Box", {.centre = {180, 64}, .size = {330, 66}, .sprite = "ui:panel"});
    notice->box = box->gameObject();
    notice->label = ui::Label(notice->box, "Text",
                              {.centre = {180, 64}, .size = {306, 58}, .fontSize = 15, .color = palette::lightText});
}

}  // namespace korvun
