/*
 * Runs one timed advert at a time and reports to the listener, if there is one. Show starts the
 * count-down, Tick lowers it, and Tick and Close both finish through End.
 */
#include "engine/platform/Adverts.h"

#include "engine/platform/Log.h"

namespace eng {

void HouseAdverts::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
}

bool HouseAdverts::IsReady(const std::string& placementId) const {
    return enabled_ && !showing_ && !placementId.empty();
}

void HouseAdverts::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        const char* why = !enabled_ ? "adverts are switched off" : showing_ ? "an advert is showing" : "no placement";
        Log::Warn("adverts: cannot show '%s': %s", placementId.c_str(), why);
        if (listener_) listener_->OnAdsDidError(why);
        return;
    }
    showing_ = true;
    placement_ = placementId;
    // A length of zero or less leaves nothing to count down, so the advert ends before Show
    // returns.
    countDown_ = length > 0 ? length : 0;
    if (listener_) listener_->OnAdsDidStart(placementId);
    if (countDown_ <= 0) End(AdvertListener::Outcome::Finished);
}

void HouseAdverts::Tick(float seconds) {
    if (!showing_ || seconds <= 0) return;
    countDown_ -= seconds;
    if (countDown_ <= 0) End(AdvertListener::Outcome::Finished);
}

void HouseAdverts::Close() {
    if (!showing_) return;
    End(countDown_ > 0 ? AdvertListener::Outcome::Skipped : AdvertListener::Outcome::Finished);
}

void HouseAdverts::End(AdvertListener::Outcome outcome) {
    showing_ = false;
    countDown_ = 0;
    // Copied, and showing_ cleared beforehand, because a Show from inside the callback must pass
    // IsReady and overwrites placement_.
    const std::string placement = placement_;
    // The listener may ask for the next advert at once.
    if (listener_) listener_->OnAdsDidFinish(placement, outcome);
}

}  // namespace eng
