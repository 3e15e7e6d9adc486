#include "game/economy/TreasureManager.h"

#include "game/anim/RectTransformFloat.h"

namespace korvun {

void TreasureManager::Init() {
    initialised = true;
    for (int i = static_cast<int>(treasureImagesList.size()); i < 5; ++i) CreateNewTreasure();
}

RectTransformFloat* TreasureManager::CreateNewTreasure() {
    if (!treasureImageTemplate || !treasureImagesRoot) return nullptr;
    eng::GameObject* obj = eng::Instantiate(treasureImageTemplate, treasureImagesRoot);
    auto* image = obj ? obj->GetComponent<RectTransformFloat>() : nullptr;
    if (!image) return nullptr;
    treasureImagesList.push_back(image);
    image->SetAssigned(false);
    image->Resett();
    obj->SetActive(false);
    return image;
}

RectTransformFloat* TreasureManager::GetTreasureImage() {
    for (RectTransformFloat* image : treasureImagesList)
        if (!image->gameObject()->activeSelf() && !image->assigned()) return image;
    return CreateNewTreasure();
}

void TreasureManager::ResetTreasureImages() {
    for (RectTransformFloat* image : treasureImagesList) {
        image->SetAssigned(false);
        image->Resett();
        image->gameObject()->SetActive(false);
    }
}

}  // namespace korvun
