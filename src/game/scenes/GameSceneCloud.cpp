/*
 * Builds the three cloud save windows, for backup and restore, for a yes or no question and for
 * the forced restart, and connects them to one CloudSave component. The buttons only forward to
 * its methods, while CloudSave keeps pointers to the windows, labels and buttons it has to change.
 * BuildCloud needs a scene and a controllers object, which it uses unchecked.
 */
#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/persistence/CloudSave.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"

namespace korvun {

using eng::GameObject;

namespace {

const std::string& Text(const char* key) { return eng::Localisation::Get(key); }

}  // namespace

void BuildCloud(GameSceneParts& parts) {
    // Created before the windows because their callbacks capture this pointer; it has to live as
    // long as they do.
    auto* cloud = parts.controllers->AddComponent<CloudSave>();

    // Over the menus and their windows; the confirmation over the backup window, the restart
    // window over both.
    GameObject* root = parts.scene->CreateRoot("CloudSave");
    // The three windows share this root and its sort order, and are created in the order in which
    // they stack. Keep that order when adding another.
    root->sortOrder = 21;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});

    ui::WindowOptions backupOptions;
    backupOptions.onClose = [cloud] { cloud->Close(); };
    MenuWindow* window = ui::MakeWindow(root, "cloud", {.size = {320, 330}}, backupOptions);
    GameObject* panel = window->content;
    ui::Label(panel, "Title",
              {.centre = {180, 200},
               .size = {270, 32},
               .text = Text("UI_cloudsave_title"),
               .fontSize = 22,
               .color = palette::title,
               .bold = true});
    ui::Label(panel, "Info",
              {.centre = {180, 246}, .size = {270, 44}, .text = Text("UI_cloudsave_info"), .fontSize = 14,
               .color = palette::softText});
    cloud->saveButton = ui::MakeButton(
        panel, "cloud.backup",
        {.centre = {180, 306}, .size = {220, 46}, .text = Text("UI_cloudsave_backup"), .style = "gold"},
        [cloud] { cloud->SaveGameToCloud(); });
    cloud->loadButton = ui::MakeButton(
        panel, "cloud.restore",
        {.centre = {180, 362}, .size = {220, 46}, .text = Text("UI_cloudsave_restore"), .style = "blue"},
        [cloud] { cloud->LoadGameFromCloud(); });
    // Starts without text; CloudSave holds the label to report through it.
    cloud->statusText = ui::Label(panel, "Status", {.centre = {180, 428}, .size = {280, 44}, .fontSize = 15,
                                                    .bold = true});
    cloud->closeButtonn = window->closeButton;
    ui::FadeWithPanel(window);
    cloud->menuWindow = window;

    // Used for both windows below. Without a close button or an onClose handler, the question is
    // answered through its own two buttons, so each of them must lead on to CloudSave.
    ui::WindowOptions modal;
    modal.closeButton = false;
    MenuWindow* confirm = ui::MakeWindow(root, "cloudConfirm", {.size = {290, 210}}, modal);
    cloud->confirmText = ui::Label(confirm->content, "Question",
                                   {.centre = {180, 290}, .size = {250, 76}, .fontSize = 16});
    // The two buttons sit 65 either side of the centre at 180; at 110 wide they leave a gap of 20.
    ui::MakeButton(confirm->content, "cloud.no",
                   {.centre = {115, 370}, .size = {110, 46}, .text = Text("UI_no"), .style = "dark"},
                   [cloud] { cloud->CancelConfirm(); });
    ui::MakeButton(confirm->content, "cloud.yes",
                   {.centre = {245, 370}, .size = {110, 46}, .text = Text("UI_yes"), .style = "gold"},
                   [cloud] { cloud->OpenSaveFile(); });
    ui::FadeWithPanel(confirm);
    cloud->confirmWindow = confirm;

    // No close button and the back key finds nothing to close: only the restart leaves it.
    MenuWindow* restart = ui::MakeWindow(root, "restartGame", {.size = {300, 220}}, modal);
    ui::Label(restart->content, "Text",
              {.centre = {180, 292}, .size = {260, 80}, .text = Text("UI_cloudsave_restart_text"), .fontSize = 16});
    ui::MakeButton(restart->content, "cloud.restart",
                   {.centre = {180, 374}, .size = {180, 48}, .text = Text("UI_cloudsave_restart"), .style = "gold"},
                   [cloud] { cloud->RestartGame(); });
    ui::FadeWithPanel(restart);
    cloud->restartGame = restart;
}

}  // namespace korvun
