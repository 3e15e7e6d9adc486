#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// Rewarded videos; no advert service is wired in yet, so none is ever ready.
class AdsManager : public eng::Component, public SingleInstance<AdsManager> {
public:
    bool IsReady(const std::string& placement) const {
        (void)placement;
        return false;
    }
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    using OnAdFinished = std::function<void(ShowResult)>;
    // Without the advert service the request fails at once and input is never blocked.
    void WatchAdd(OnAdFinished _callback) {
        if (_callback) _callback(ShowResult::Failed);
    }
};

}  // namespace korvun
