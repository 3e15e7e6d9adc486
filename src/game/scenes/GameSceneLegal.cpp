/*
 * Builds the legal notice window and hands its widgets to the LegalNotice controller. At run time
 * control flows the other way: each of the four buttons calls that controller through the pointer
 * its handler captured. Labels and buttons are made here without text, so their wording has to be
 * set later through the stored pointers.
 */
#include "engine/scene/Scene.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/LegalNotice.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

void BuildLegalNotice(GameSceneParts& parts) {
    // The scene and the LegalNotice must both be set before the call, and the LegalNotice must
    // outlive the buttons that hold it.
    eng::Scene& scene = *parts.scene;
    LegalNotice* legal = parts.legal;

    // Legal notice: a window without a close button; only Accept or Reject leave it.
    GameObject* legalRoot = scene.CreateRoot("LegalNotice");
    // Higher than the main menu (5) and the dungeon selection (12), lower than the chest screen
    // (25).
    legalRoot->sortOrder = 20;
    legalRoot->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::WindowOptions legalOptions;
    legalOptions.closeButton = false;
    legal->MenuWindow = ui::MakeWindow(legalRoot, "legal",
                                       {.size = {328, 440}, .tween = MenuWindow::TweenType::fadeScale}, legalOptions);
    GameObject* legalPanel = legal->MenuWindow->content;
    legal->TitleText =
        ui::Label(legalPanel, "Title",
                  {.centre = {180, 138}, .size = {290, 32}, .fontSize = 22, .color = palette::title, .bold = true});
    legal->ReadText = ui::Label(legalPanel, "Read", {.centre = {180, 200}, .size = {280, 70}, .fontSize = 15});
    eng::Button* privacy = ui::MakeButton(legalPanel, "legal.privacy",
                                          {.centre = {180, 272}, .size = {250, 40}, .style = "blue", .fontSize = 15},
                                          [legal] { legal->OpenPrivacyPolicy(); });
    // The label inside the button is kept because the button was made without a caption.
    legal->PrivacyPolicyText = ui::ButtonLabel(privacy);
    eng::Button* terms = ui::MakeButton(legalPanel, "legal.terms",
                                        {.centre = {180, 322}, .size = {250, 40}, .style = "blue", .fontSize = 15},
                                        [legal] { legal->OpenTermsAndConditions(); });
    legal->TermsAndCondsText = ui::ButtonLabel(terms);
    legal->NoteText = ui::Label(legalPanel, "Note",
                                {.centre = {180, 380}, .size = {280, 52}, .fontSize = 13, .color = palette::noteText});
    legal->CreditsText = ui::Label(legalPanel, "Credits",
                                   {.centre = {180, 430}, .size = {300, 42}, .fontSize = 10, .color = palette::noteText});
    // Reject and Accept mirror each other about the middle at x 180, 68 units to each side; at 118
    // wide they leave an 18 unit gap.
    eng::Button* reject =
        ui::MakeButton(legalPanel, "legal.reject", {.centre = {112, 482}, .size = {118, 50}, .style = "dark"},
                       [legal] { legal->Reject(); });
    legal->RejectText = ui::ButtonLabel(reject);
    eng::Button* accept =
        ui::MakeButton(legalPanel, "legal.accept", {.centre = {248, 482}, .size = {118, 50}, .style = "gold"},
                       [legal] { legal->Accept(); });
    legal->AcceptText = ui::ButtonLabel(accept);
    ui::FadeWithPanel(legal->MenuWindow);
}

}  // namespace korvun
