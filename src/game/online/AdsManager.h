#pragma once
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
};

}  // namespace korvun
