/*
 * Fills the notice's labels with localised text, opens its window and carries out the player's
 * answer. Accepting records and saves the consent, closes the window and hands over to the main
 * menu's first tutorial; rejecting quits the session.
 */
#include "game/ui/LegalNotice.h"

#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/Session.h"
#include "game/core/Globals.h"
#include "game/core/Settings.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MainMenu.h"

namespace korvun {

// Turns false as soon as the window is told to hide, even while it is still animating away;
// without a window it is false.
bool LegalNotice::shown() const { return MenuWindow && MenuWindow->isOpen(); }

void LegalNotice::Show() {
    auto set = [](eng::Text* label, const char* key) {
        if (label) label->SetText(eng::Localisation::Get(key));
    };
    set(TitleText, "UI_legal_notice");
    set(ReadText, "UI_read_and_accept");
    set(PrivacyPolicyText, "UI_ln_privacy_polocy");
    set(TermsAndCondsText, "UI_ln_terms_and_conds");
    set(NoteText, "UI_ln_note");
    set(CreditsText, "UI_ln_credits");
    set(AcceptText, "UI_accept");
    set(RejectText, "UI_reject");
    // The labels are filled on every call, so the texts follow the language current at that
    // moment.
    if (MenuWindow) MenuWindow->Show(0);
}

void LegalNotice::Accept() {
    Globals::playerStats.LegalNoticeShown = true;
    LoadSave::SaveLegalNotice(true);
    if (MenuWindow) MenuWindow->Hide(0);
    if (MainMenu::instance) MainMenu::instance->ShowFirstTutorial();
}

void LegalNotice::Reject() { eng::Session::current()->Quit(); }

void LegalNotice::OpenPrivacyPolicy() { eng::UrlOpener::Open(Settings::MakerPage("privacy_policy.html")); }

void LegalNotice::OpenTermsAndConditions() { eng::UrlOpener::Open(Settings::MakerPage("terms_and_conditions.html")); }

}  // namespace korvun
