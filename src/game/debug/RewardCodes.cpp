/*
 * Shows a window with the state of one download and keeps only the size of what came. The first
 * Show activates the object, which lets Start run and send the request; the answer arrives later
 * in Finished. Start and Finished set status_ and call ShowStatus, which turns it into the text on
 * screen.
 */
#include "game/debug/RewardCodes.h"

#include <string>

#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

void RewardCodes::Show() {
    gameObject()->SetActive(true);  // the first time, Start sends the request
    ShowStatus();
    if (menuWindow) menuWindow->Show(0);
}

// Closes only the window: the object stays active, so a request under way can still end in
// Finished.
void RewardCodes::Hide() {
    if (menuWindow) menuWindow->Hide(0);
}

bool RewardCodes::shown() const { return menuWindow && menuWindow->isOpen(); }

void RewardCodes::Start() {
    if (URL.empty()) {
        status_ = Status::noAddress;
        eng::Log::Info("codes: no file server set (fileServer in settings.json); nothing is fetched");
        ShowStatus();
        return;
    }
    status_ = Status::waiting;
    ShowStatus();
    request_ = eng::Http::Get(URL, eng::Http::kFeedMaxBytes, [this](const eng::HttpRequest& r) { Finished(r); });
}

void RewardCodes::Finished(const eng::HttpRequest& _request) {
    // Code 0 passes beside a Success result, as do 200 to 299; a 304 or a 404 counts as failed.
    const bool httpOk = _request.status == 0 || (_request.status >= 200 && _request.status < 300);
    if (_request.result != eng::HttpRequest::Result::Success || !httpOk) {
        status_ = Status::failed;
        // A transfer that went through is here only because of its code, so a 404 is logged as
        // "HTTP 404".
        const std::string why = _request.result == eng::HttpRequest::Result::Success
                                    ? "HTTP " + std::to_string(_request.status)
                                    : _request.error;
        eng::Log::Info("codes: NO: %s", why.c_str());
    } else {
        status_ = Status::received;
        receivedBytes_ = _request.body.size();
        // The codes themselves stay out of the log: only how many bytes came.
        eng::Log::Info("codes: YES: %zu bytes", receivedBytes_);
    }
    ShowStatus();
}

void RewardCodes::ShowStatus() {
    if (!statusText) return;
    std::string text;
    switch (status_) {
        // Show may get here before Start has run, so idle reads as waiting.
        case Status::idle:
        case Status::waiting: text = eng::Localisation::Get("UI_cheats_codes_waiting"); break;
        case Status::noAddress: text = eng::Localisation::Get("UI_cheats_codes_no_server"); break;
        case Status::failed: text = eng::Localisation::Get("UI_cheats_codes_failed"); break;
        case Status::received: {
            text = eng::Localisation::Get("UI_cheats_codes_received");
            const std::string tag = "%bytes%";
            if (const size_t at = text.find(tag); at != std::string::npos)
                text.replace(at, tag.size(), std::to_string(receivedBytes_));
            break;
        }
    }
    statusText->SetText(text);
}

}  // namespace korvun
