/*
 * Builds the windows of five special encounters and ties each to the component that holds its
 * state. Buttons call methods on the encounter and do not touch the widgets. The encounter's
 * changed callback carries state the other way: it copies the current values into the widgets,
 * then lets Follow open or close the window to match the shown flag. BuildEncounters creates the
 * components, passes each to its builder, and lastly gives SpecialEncountersManager a hidden
 * teleport marker. The callbacks hold raw pointers, so encounters and widgets must both be alive
 * whenever one runs.
 */
#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/combat/Encounter.h"
#include "game/combat/EncounterCalculations.h"
#include "game/combat/EncounterTeleport.h"
#include "game/combat/EncounterWell.h"
#include "game/combat/EncounterWizard.h"
#include "game/combat/EncountersManager.h"
#include "game/combat/ImpWatchAd.h"
#include "game/core/Helpers.h"
#include "game/economy/Treasure.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

using eng::GameObject;
using eng::Localisation;

namespace {

constexpr eng::Color kRight = eng::Color::Hex(0x7dff7a);
constexpr eng::Color kWrong = eng::Color::Hex(0xff5a4a);

// Acts only when the wanted state differs from the window's. The changed callbacks can thus run
// many times while a window is open, for a new price or text, without showing it again.
void Follow(MenuWindow* w, bool shown) {
    if (shown == w->isOpen()) return;
    if (shown)
        w->Show(0);
    else
        w->Hide(0);
}

// Greys the label along with the button, so the two cannot disagree. A button without a label is
// only switched.
void Usable(eng::Button* b, bool on) {
    b->SetInteractable(on);
    if (eng::Text* t = ui::ButtonLabel(b)) t->SetColor(on ? palette::white : palette::disabledText);
}

// Takes a localisation key, not the finished text; the lookup happens once, while the window is
// built.
eng::Text* Title(GameObject* panel, const std::string& key, float y) {
    return ui::Label(panel, "Title", {.centre = {180, y}, .size = {260, 30}, .text = Localisation::Get(key),
                                      .fontSize = 22, .color = palette::title, .bold = true});
}

// Creates the label without text. The caller either sets a fixed text at once or keeps the pointer
// and fills it from a changed callback.
eng::Text* Body(GameObject* panel, const std::string& name, float y, float h = 60, float size = 16) {
    return ui::Label(panel, name, {.centre = {180, y}, .size = {260, h}, .fontSize = size, .color = palette::lightText});
}

GameObject* Root(GameSceneParts& parts, const std::string& name) {
    GameObject* root = parts.scene->CreateRoot(name);
    // Puts the encounter windows over the dungeon windows, whose root has order 15, and under the
    // fight screens at 30.
    root->sortOrder = 22;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    return root;
}

void BuildWizard(GameSceneParts& parts, SpecialEncounterWizard* wizard) {
    // The close button reports to the wizard. The window is brought in line through wizard->shown
    // the next time changed runs, so the encounter stays the owner of the open or closed state.
    MenuWindow* w = ui::MakeWindow(Root(parts, "Wizard"), "wizard", {.size = {300, 340}},
                                   {.onClose = [wizard] { wizard->Close(); }});
    GameObject* p = w->content;
    Title(p, "wizard_title", 180);
    ui::Picture(p, "Picture", {.centre = {180, 246}, .size = {80, 80}, .sprite = "art:mage"});
    Body(p, "Text", 312, 40, 15)->SetText(Localisation::Get("wizard_text"));
    // Level and gems stay blank until changed first runs, and so does the button's price.
    eng::Text* level = Body(p, "Level", 350, 28, 16);
    eng::Text* gems = Body(p, "Gems", 378, 28, 16);
    eng::Button* up = ui::MakeButton(p, "wizard.levelup", {.centre = {180, 438}, .size = {190, 44}, .text = "",
                                                           .style = "blue", .fontSize = 16},
                                     [wizard] { wizard->LevelUp(); });
    // The price is paid in gems: their picture sits at the end of the button.
    ui::Picture(up->gameObject(), "GemIcon", {.centre = {236, 438}, .size = {24, 24}, .sprite = "art:gem-stone"});
    // Comes after all the widgets have been added, because the fade works from lists of the
    // panel's images and texts.
    ui::FadeWithPanel(w);
    // Follow is called last, so the values are already up to date when the window opens.
    wizard->changed = [w, wizard, level, gems, up] {
        level->SetText(Localisation::Get("UI_your_level") + ": " + Helpers::NumberToString(wizard->level));
        gems->SetText(Localisation::Get("UI_gems") + ": " + Helpers::NumberToString(wizard->gems));
        // The trailing spaces keep the price clear of the gem picture, which covers x 224 to 248
        // on a button reaching from 85 to 275.
        ui::ButtonLabel(up)->SetText(Localisation::Get("UI_level_up") + ": " +
                                     Helpers::NumberToString(wizard->priceForUpgrade) + "    ");
        Usable(up, wizard->canUpgrade);
        Follow(w, wizard->shown);
    };
}

void BuildWell(GameSceneParts& parts, SpecialEncounterWell* well) {
    MenuWindow* w = ui::MakeWindow(Root(parts, "Well"), "well", {.size = {300, 300}},
                                   {.onClose = [well] { well->Close(); }});
    GameObject* p = w->content;
    Title(p, "well_title", 200);
    ui::Picture(p, "Picture", {.centre = {180, 262}, .size = {76, 76}, .sprite = "art:hole"});
    Body(p, "Text", 332, 50, 15)->SetText(Localisation::Get("well_text"));
    ui::MakeButton(p, "well.drink", {.centre = {118, 410}, .size = {110, 44}, .text = Localisation::Get("UI_yes"),
                                     .style = "blue", .fontSize = 16},
                   [well] { well->DrinkFormTheWell(); });
    // Refusing calls Hide, while the window's close button calls Close; the two go through
    // different methods of the encounter.
    ui::MakeButton(p, "well.no", {.centre = {242, 410}, .size = {110, 44}, .text = Localisation::Get("UI_no"),
                                  .style = "red", .fontSize = 16},
                   [well] { well->Hide(); });
    ui::FadeWithPanel(w);
    // The well's texts and picture are fixed when the window is built, so only its visibility has
    // to follow the encounter.
    well->changed = [w, well] { Follow(w, well->shown); };
}

void BuildTeleport(GameSceneParts& parts, SpecialEncounterTeleport* teleport) {
    MenuWindow* w = ui::MakeWindow(Root(parts, "Teleport"), "teleport", {.size = {300, 300}},
                                   {.onClose = [teleport] { teleport->Close(); }});
    GameObject* p = w->content;
    Title(p, "teleport_title", 200);
    eng::Image* picture = ui::Picture(p, "Picture", {.centre = {180, 262}, .size = {76, 76}});
    // The sprite is chosen later by the encounter, so its proportions are not known here; it is
    // fitted into the 76 by 76 box without stretching.
    picture->preserveAspect = true;
    eng::Text* text = Body(p, "Text", 332, 50, 15);
    ui::MakeButton(p, "teleport.go", {.centre = {118, 410}, .size = {110, 44}, .text = Localisation::Get("UI_go"),
                                      .style = "blue", .fontSize = 16},
                   [teleport] { teleport->TeleportPlayer(); });
    ui::MakeButton(p, "teleport.no", {.centre = {242, 410}, .size = {110, 44}, .text = Localisation::Get("UI_no"),
                                      .style = "red", .fontSize = 16},
                   [teleport] { teleport->Hide(); });
    ui::FadeWithPanel(w);
    teleport->changed = [w, teleport, picture, text] {
        // Without an encounter the picture keeps the sprite it had, while the text and visibility
        // are still updated.
        if (teleport->encounter) picture->SetSprite(teleport->encounter->specialEncounterSprite);
        text->SetText(teleport->text);
        Follow(w, teleport->shown);
    };
}

// One window serves both the question and its result. While the outcome is open it shows the sum
// and live answer buttons; after a win it shows the prize in place of the buttons; after a wrong
// answer the buttons stay visible but greyed.
void BuildRiddle(GameSceneParts& parts, SpecialEncounterCalculations* riddle) {
    MenuWindow* w = ui::MakeWindow(Root(parts, "Riddle"), "riddle", {.size = {300, 360}},
                                   {.onClose = [riddle] { riddle->Close(); }});
    GameObject* p = w->content;
    Title(p, "riddle_title", 170);
    eng::Text* main = Body(p, "MainText", 216, 44, 15);
    eng::Text* sum = ui::Label(p, "RiddleText", {.centre = {180, 268}, .size = {260, 40}, .fontSize = 26,
                                                 .color = palette::title, .bold = true});
    eng::Image* prize = ui::Picture(p, "Prize", {.centre = {150, 330}, .size = {56, 56}});
    prize->preserveAspect = true;
    eng::Text* prizeText = ui::Label(p, "PrizeText", {.centre = {220, 330}, .size = {80, 40}, .fontSize = 22,
                                                      .color = palette::rewardText, .bold = true});
    std::vector<eng::Button*> buttons;
    // Answers are numbered from 1 because ButtonChosen receives n, and each handler keeps its own
    // copy of n. The centres fall at x 80, 180 and 280; with a width of 88 that leaves gaps of 12.
    for (int n = 1; n <= 3; ++n)
        buttons.push_back(ui::MakeButton(p, "riddle.answer." + std::to_string(n),
                                         {.centre = {80.0f + 100.0f * static_cast<float>(n - 1), 420}, .size = {88, 48},
                                          .style = "blue", .fontSize = 20},
                                         [riddle, n] { riddle->ButtonChosen(n); }));
    ui::FadeWithPanel(w);
    // The button vector is captured by value, since the local one is gone when this function
    // returns.
    riddle->changed = [w, riddle, main, sum, prize, prizeText, buttons] {
        using O = SpecialEncounterCalculations::Outcome;
        main->SetText(riddle->mainText);
        const bool open = riddle->outcome == O::open;
        // Any outcome other than open or won is shown as incorrect, here and in the colour below.
        sum->SetText(open ? riddle->riddle.text
                          : Localisation::Get(riddle->outcome == O::won ? "UI_correct" : "UI_incorrect"));
        sum->SetColor(open ? palette::title : riddle->outcome == O::won ? kRight : kWrong);
        const bool won = riddle->outcome == O::won;
        // The picture needs both a win and a treasure, while the amount needs only the win. A
        // prize without a treasure therefore shows as a bare number, such as +50.
        prize->gameObject()->SetActive(won && riddle->PriceTreasure);
        prizeText->gameObject()->SetActive(won);
        if (riddle->PriceTreasure) prize->SetSprite(riddle->PriceTreasure->treasureSprite);
        prizeText->SetText(std::string("+").append(Helpers::NumberToString(riddle->PrizeAmount)));
        for (size_t i = 0; i < buttons.size(); ++i) {
            buttons[i]->gameObject()->SetActive(!won);
            // The index counts from 0 while the answers count from 1: the button that sends
            // ButtonChosen(1) shows riddle.buttons[0]. The riddle must hold a value for each of
            // the three buttons whenever changed runs, even when they are hidden.
            ui::ButtonLabel(buttons[i])->SetText(Helpers::NumberToString(riddle->riddle.buttons[i]));
            Usable(buttons[i], open);
        }
        Follow(w, riddle->shown);
    };
}

void BuildImp(GameSceneParts& parts, ImpWatchAd* imp) {
    MenuWindow* w = ui::MakeWindow(Root(parts, "Imp"), "imp", {.size = {300, 300}},
                                   {.onClose = [imp] { imp->Close(); }});
    GameObject* p = w->content;
    Title(p, "imp_title", 200);
    ui::Picture(p, "Picture", {.centre = {180, 262}, .size = {76, 76}, .sprite = "art:imp"});
    eng::Text* text = Body(p, "Text", 332, 50, 15);
    eng::Button* watch = ui::MakeButton(p, "imp.watch", {.centre = {180, 410}, .size = {150, 44},
                                                         .text = Localisation::Get("UI_watch"), .style = "gold",
                                                         .fontSize = 16},
                                        [imp] { imp->Watch(); });
    ui::FadeWithPanel(w);
    imp->changed = [w, imp, text, watch] {
        text->SetText(imp->mainText);
        // The button is live only before the ad has been asked for and before the reward is paid,
        // which rules out a second request in either state.
        Usable(watch, !imp->waiting && !imp->paid);
        Follow(w, imp->shown);
    };
}

}  // namespace

// Needs parts.controllers and parts.scene to be set. The marker also depends on the manager's
// instance already existing; without it or monstersRoot, the five windows are still built and only
// the marker is left out.
void BuildEncounters(GameSceneParts& parts) {
    GameObject* controllers = parts.controllers;
    BuildWizard(parts, controllers->AddComponent<SpecialEncounterWizard>());
    BuildWell(parts, controllers->AddComponent<SpecialEncounterWell>());
    BuildTeleport(parts, controllers->AddComponent<SpecialEncounterTeleport>());
    BuildRiddle(parts, controllers->AddComponent<SpecialEncounterCalculations>());
    BuildImp(parts, controllers->AddComponent<ImpWatchAd>());
    // The teleport's marker stands over its tile until the next floor.
    if (SpecialEncountersManager* m = SpecialEncountersManager::instance) {
        if (parts.monstersRoot) {
            GameObject* marker = ui::Node(parts.monstersRoot, "TeleportMarker", {.centre = {0, 0}, .size = {120, 120}});
            // The icon has no sprite yet. The manager gets the picture and its parent node
            // separately, so it can change the image through one and move or show the marker
            // through the other.
            m->teleportIcon = ui::Picture(marker, "Icon", {.centre = {0, 0}, .size = {96, 96}});
            m->teleportIcon->preserveAspect = true;
            m->teleportRoot = marker;
            marker->SetActive(false);
        }
    }
}

}  // namespace korvun
