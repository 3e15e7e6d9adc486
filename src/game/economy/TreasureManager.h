#pragma once
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"

namespace korvun {

// The treasure catalogues and the pool of on-tile treasure pictures.
class TreasureManager : public eng::Component, public SingleInstance<TreasureManager> {
public:
    void Init() { initialised = true; }
    void ResetTreasureImages() {}
    bool initialised = false;
    bool dailyReward = false;  // the chest on screen is the daily reward chest; read by the chest formulas
};

}  // namespace korvun
