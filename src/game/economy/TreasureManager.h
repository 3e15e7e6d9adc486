#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/SingleInstance.h"

namespace korvun {

class RectTransformFloat;

// The treasure catalogues and the pool of on-tile treasure pictures.
class TreasureManager : public eng::Component, public SingleInstance<TreasureManager> {
public:
    void Init();
    // One more pooled picture, hidden and free.
    RectTransformFloat* CreateNewTreasure();
    // A hidden, free picture; the pool grows when all are in use. The caller marks it assigned.
    RectTransformFloat* GetTreasureImage();
    // Every picture back to the pool: free, still, hidden.
    void ResetTreasureImages();

    eng::Template treasureImageTemplate;
    eng::GameObject* treasureImagesRoot = nullptr;
    std::vector<RectTransformFloat*> treasureImagesList;
    bool initialised = false;
    bool dailyReward = false;  // the chest on screen is the daily reward chest; read by the chest formulas
};

}  // namespace korvun
