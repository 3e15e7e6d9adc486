#pragma once
#include "engine/scene/Component.h"

namespace eng {
class Text;
}

namespace korvun {

// The notice the player accepts once before playing.
class LegalNotice : public eng::Component {
public:
    eng::GameObject* window = nullptr;
    eng::Text *TitleText = nullptr, *ReadText = nullptr, *PrivacyPolicyText = nullptr, *TermsAndCondsText = nullptr,
              *NoteText = nullptr, *AcceptText = nullptr, *RejectText = nullptr;
    bool shown() const;
    void Show();
    void Hide();
    void Accept();
    void Reject();
    void OpenPrivacyPolicy();
    void OpenTermsAndConditions();
};

}  // namespace korvun
