#pragma once
#include "engine/scene/Component.h"
#include "game/ui/MenuWindow.h"

namespace eng {
class Text;
}

namespace korvun {

// The notice the player accepts once before playing.
class LegalNotice : public eng::Component {
public:
    korvun::MenuWindow* MenuWindow = nullptr;
    eng::Text *TitleText = nullptr, *ReadText = nullptr, *PrivacyPolicyText = nullptr, *TermsAndCondsText = nullptr,
              *NoteText = nullptr, *AcceptText = nullptr, *RejectText = nullptr;
    eng::Text* CreditsText = nullptr;  // the art sets' notices
    // The window is up or coming up.
    bool shown() const;
    void Show();
    void Accept();
    void Reject();
    void OpenPrivacyPolicy();
    void OpenTermsAndConditions();
};

}  // namespace korvun
