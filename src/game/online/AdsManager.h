#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Adverts.h"
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace eng {
class HouseAdverts;
class Text;
}  // namespace eng

namespace korvun {

class AdvertWindow;
class MenuWindow;

// The one gateway to rewarded videos: a caller asks for an advert with a callback and hears
// once how it ended. The game's input is blocked while an advert shows.
class AdsManager : public eng::Component, public SingleInstance<AdsManager>, public eng::AdvertListener {
public:
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    using OnAdFinished = std::function<void(ShowResult)>;

    std::string androidID = "korvun-house";
    std::string iosID;  // not used
    bool enableTestMode = true;
    std::string myPlacementId = "rewardedVideo";
    OnAdFinished AdFinishedCallback;

    // The service asked; the platform's when left unset at Awake.
    eng::AdvertService* service = nullptr;
    // Adverts switched off in the settings: nothing is ready, every request fails.
    bool switchedOff = false;
    AdvertWindow* screen = nullptr;  // the house advert's window, when the scene has one

    explicit AdsManager(eng::AdvertService* _service = nullptr) : service(_service) {}
    ~AdsManager() override;
    void Awake() override;
    void OnEnable() override;

    bool IsReady(const std::string& placement) const;
    void WatchAdd(OnAdFinished _callback);
    void CallCallback(ShowResult _result);

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidFinish(const std::string& placementId, eng::AdvertListener::Outcome showResult) override;

    // A request is out and its advert has not ended.
    bool showing() const { return waiting_; }
    // The last request's outcome, none before the first.
    std::optional<ShowResult> lastOutcome() const { return lastOutcome_; }
    // The service as our own house advert, when it is one (the advert window runs it).
    eng::HouseAdverts* house() const;

    static const char* OutcomeName(ShowResult result);

private:
    void Init();
    bool initialised_ = false;
    bool waiting_ = false;
    bool blockedInput_ = false;
    std::optional<ShowResult> lastOutcome_;
};

// The house advert's screen: opens while an advert shows, counts it down, and its close
// button ends it (skipped while time is left).
class AdvertWindow : public eng::Component {
public:
    MenuWindow* menuWindow = nullptr;
    eng::Text* countDownText = nullptr;

    void Update() override;
    void Close();
    bool shown() const;

private:
    int shownSeconds_ = -1;
};

}  // namespace korvun
