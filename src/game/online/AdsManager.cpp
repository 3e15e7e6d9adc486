#include "game/online/AdsManager.h"

#include <cmath>
#include <utility>

#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "game/core/Helpers.h"
#include "game/core/Settings.h"
#include "game/flow/Fader.h"
#include "game/flow/GameManager.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

void BlockGameInput(bool block) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->allScreenFader) return;
    if (block)
        gm->DisableInput();
    else
        gm->EnableInput();
}

// "adverts" in the settings file: "off" switches rewarded videos off; unset or "on" leaves them on.
bool SwitchedOffInSettings() {
    const std::string value = Settings::Value("adverts");
    if (value.empty() || value == "on") return false;
    if (value == "off") return true;
    eng::Log::Warn("settings: adverts '%s' is neither on nor off; adverts stay on", value.c_str());
    return false;
}

}  // namespace

AdsManager::~AdsManager() {
    // A newer gateway may have taken the service over already.
    if (!service || !initialised_ || service->listener() != this) return;
    service->SetListener(nullptr);
    // The game goes with its advert still up: end it unheard, so the next game finds one ready.
    if (eng::HouseAdverts* h = house(); h && waiting_) h->Close();
}

void AdsManager::Awake() {
    if (!service) service = eng::Platform::Current().adverts;
    switchedOff = switchedOff || SwitchedOffInSettings();
}

void AdsManager::OnEnable() { Init(); }

void AdsManager::Init() {
    if (initialised_ || !service || !service->IsSupported()) return;
    service->Initialize(androidID, enableTestMode);
    service->SetListener(this);
    initialised_ = true;
}

bool AdsManager::IsReady(const std::string& placement) const {
    return !switchedOff && initialised_ && service && service->IsReady(placement);
}

void AdsManager::WatchAdd(OnAdFinished _callback) {
    // One advert at a time: a second request would take the first caller's answer away.
    if (waiting_) {
        eng::Log::Warn("adverts: a request while an advert shows is refused");
        if (_callback) _callback(ShowResult::Failed);
        return;
    }
    AdFinishedCallback = std::move(_callback);
    if (!IsReady(myPlacementId)) {
        CallCallback(ShowResult::Failed);
        return;
    }
    waiting_ = true;
    // Blocked before showing, so an error reported at once still unblocks.
    blockedInput_ = true;
    BlockGameInput(true);
    service->Show(myPlacementId);
}

void AdsManager::CallCallback(ShowResult _result) {
    lastOutcome_ = _result;
    waiting_ = false;
    if (blockedInput_) {
        blockedInput_ = false;
        BlockGameInput(false);
    }
    // Taken first: one report per request, and the callback may ask for the next advert.
    OnAdFinished callback = std::move(AdFinishedCallback);
    AdFinishedCallback = nullptr;
    if (callback) callback(_result);
}

void AdsManager::OnAdsReady(const std::string&) {}

void AdsManager::OnAdsDidStart(const std::string&) {}

void AdsManager::OnAdsDidError(const std::string& message) {
    if (!AdFinishedCallback && !waiting_) return;
    eng::Log::Warn("adverts: %s", message.c_str());
    CallCallback(ShowResult::Failed);
}

void AdsManager::OnAdsDidFinish(const std::string&, eng::AdvertListener::Outcome showResult) {
    if (!AdFinishedCallback && !waiting_) return;
    ShowResult result = ShowResult::Failed;
    switch (showResult) {
        case eng::AdvertListener::Outcome::Finished: result = ShowResult::Finished; break;
        case eng::AdvertListener::Outcome::Skipped: result = ShowResult::Skipped; break;
        case eng::AdvertListener::Outcome::Failed: result = ShowResult::Failed; break;
    }
    CallCallback(result);
}

eng::HouseAdverts* AdsManager::house() const { return dynamic_cast<eng::HouseAdverts*>(service); }

const char* AdsManager::OutcomeName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "failed";
}

void AdvertWindow::Update() {
    eng::HouseAdverts* house = AdsManager::instance ? AdsManager::instance->house() : nullptr;
    const bool showing = house && house->showing();
    if (showing) {
        // Real time: the advert runs while the game's own time may stand still.
        house->Tick(eng::Time::unscaledDeltaTime);
    }
    const bool stillShowing = house && house->showing();
    if (stillShowing && menuWindow && !menuWindow->isOpen()) {
        shownSeconds_ = -1;
        menuWindow->Show(0);
    } else if (!stillShowing && menuWindow && menuWindow->isOpen()) {
        menuWindow->Hide(0);
    }
    if (stillShowing && countDownText) {
        const int seconds = static_cast<int>(std::ceil(house->countDown()));
        if (seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            std::string line = eng::Localisation::Get("UI_advert_countdown");
            if (const size_t at = line.find("|N|"); at != std::string::npos)
                line.replace(at, 3, Helpers::NumberToString(seconds));
            countDownText->SetText(line);
        }
    }
}

void AdvertWindow::Close() {
    if (eng::HouseAdverts* house = AdsManager::instance ? AdsManager::instance->house() : nullptr) house->Close();
    if (menuWindow && menuWindow->isOpen()) menuWindow->Hide(0);
}

bool AdvertWindow::shown() const { return menuWindow && menuWindow->isOpen(); }

}  // namespace korvun
