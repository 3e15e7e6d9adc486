#pragma once
#include <string>

namespace eng {

// What a rewarded-video service tells the game. Its events arrive on the main thread.
class AdvertListener {
public:
    enum class Outcome { Failed = 0, Skipped = 1, Finished = 2 };

    virtual ~AdvertListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, Outcome showResult) = 0;
};

// A rewarded-video service: whether adverts can be shown here, and showing one; the outcome
// comes later through the listener.
class AdvertService {
public:
    virtual ~AdvertService() = default;
    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual void SetListener(AdvertListener* listener) = 0;
    virtual AdvertListener* listener() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
};

// Our own "house advert": the game shows an advert for itself on its own screen, counted down
// in game time; no network. Finished when the count-down runs out, skipped when closed early.
// Switched off, nothing is ever ready and a request errors.
class HouseAdverts final : public AdvertService {
public:
    static constexpr float kDefaultLength = 5.0f;

    bool IsSupported() const override { return true; }
    void Initialize(const std::string& gameId, bool testMode) override;
    void SetListener(AdvertListener* listener) override { listener_ = listener; }
    AdvertListener* listener() const override { return listener_; }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    // The screen's side: what shows, and its time left.
    bool showing() const { return showing_; }
    float countDown() const { return countDown_; }
    const std::string& placement() const { return placement_; }
    // Counts the showing advert down; at zero it is finished.
    void Tick(float seconds);
    // The player closes the advert: skipped before the end, finished after it.
    void Close();

    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    float length = kDefaultLength;  // seconds an advert runs
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

private:
    void End(AdvertListener::Outcome outcome);

    AdvertListener* listener_ = nullptr;
    bool enabled_ = true;
    bool showing_ = false;
    float countDown_ = 0;
    std::string placement_;
    std::string gameId_;
    bool testMode_ = false;
};

}  // namespace eng
