#include "engine/scene/Scene.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/ui/LegalNotice.h"

namespace korvun {

using eng::Color;
using eng::GameObject;

void BuildLegalNotice(GameSceneParts& parts) {
    eng::Scene& scene = *parts.scene;
    LegalNotice* legal = parts.legal;

    // Legal notice: a window without a close button; only Accept or Reject leave it.
    GameObject* legalRoot = scene.CreateRoot("LegalNotice");
    legalRoot->sortOrder = 20;
    legalRoot->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    ui::WindowOptions legalOptions;
    legalOptions.closeButton = false;
    legal->MenuWindow = ui::MakeWindow(legalRoot, "legal", 328, 440, MenuWindow::TweenType::fadeScale, legalOptions);
    GameObject* legalPanel = legal->MenuWindow->content;
    legal->TitleText = ui::Label(legalPanel, "Title", 180, 138, 290, 32, "", 22, Color::Hex(0xffd97a), true);
    legal->ReadText = ui::Label(legalPanel, "Read", 180, 200, 280, 70, "", 15);
    eng::Button* privacy = ui::MakeButton(legalPanel, "legal.privacy", 180, 272, 250, 40, "", "blue",
                                          [legal] { legal->OpenPrivacyPolicy(); }, 15);
    legal->PrivacyPolicyText = ui::ButtonLabel(privacy);
    eng::Button* terms = ui::MakeButton(legalPanel, "legal.terms", 180, 322, 250, 40, "", "blue",
                                        [legal] { legal->OpenTermsAndConditions(); }, 15);
    legal->TermsAndCondsText = ui::ButtonLabel(terms);
    legal->NoteText = ui::Label(legalPanel, "Note", 180, 392, 280, 70, "", 13, Color::Hex(0xbfb3cc));
    eng::Button* reject = ui::MakeButton(legalPanel, "legal.reject", 112, 482, 118, 50, "", "dark", [legal] { legal->Reject(); });
    legal->RejectText = ui::ButtonLabel(reject);
    eng::Button* accept = ui::MakeButton(legalPanel, "legal.accept", 248, 482, 118, 50, "", "gold", [legal] { legal->Accept(); });
    legal->AcceptText = ui::ButtonLabel(accept);
    ui::FadeWithPanel(legal->MenuWindow);
}

}  // namespace korvun
