#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class Animation;
class Equipment;
class FadeMove;
class FadeScale;
class FadeScaleMove;
class Location;
class MenuWindow;
class ParticleController;
class RectTransformFloat;
struct Treasure;

// The treasure catalogues, the pool of on-tile treasure pictures and the chest opening screen.
class TreasureManager : public eng::Component, public SingleInstance<TreasureManager> {
public:
    using ChestFinishedOpening = std::function<void()>;

    void Init();
    static int FindHighestIndex(const std::vector<Treasure*>& _array);
    bool ExistTreasureIndex(int _index) const;
    static Treasure* FindTreasureByIndex(const std::vector<Treasure*>& _array, int _index);

    // One more pooled picture, hidden and free.
    RectTransformFloat* CreateNewTreasure();
    // A hidden, free picture; the pool grows when all are in use. The caller marks it assigned.
    RectTransformFloat* GetTreasureImage();
    // Every picture back to the pool: free, still, hidden.
    void ResetTreasureImages();

    // Opens the chest screen; a tile makes it the dungeon's chest, none the daily reward chest
    // rising from _startingPosition (world).
    void PickChest(Location* _location, Treasure* _treasure, eng::Vec3 _startingPosition);
    void PickDailyRewardChest();
    // Bound to the chest and to the full-screen button: one stage per tap.
    void TapOpenedChest();

    // The chest screen is up (for the driver's state).
    bool chestShown() const;

    // Catalogues and store keys.
    std::vector<Treasure*> gems;
    std::vector<Treasure*> materials;
    std::string keyGems = "Gems";
    std::string keyMaterials = "Materials";
    std::vector<Treasure*> arrayForLoading;
    Treasure* dailyRewardTreasure = nullptr;
    eng::GameObject* dailyRewardTreasureRT = nullptr;  // where the daily chest rises from; the screen centre when unset

    // The chest opening screen.
    float ChestOpenScaleCoef = 1.32f;
    int chestTapped = 0;
    Equipment* EquipmentInChest = nullptr;
    eng::Sprite openedChestSprite;
    Treasure* goldTreasure = nullptr;
    bool dailyReward = false;  // the chest on screen is the daily reward chest; read by the chest formulas

    eng::Template treasureImageTemplate;
    eng::GameObject* treasureImagesRoot = nullptr;
    std::vector<RectTransformFloat*> treasureImagesList;

    MenuWindow* chestPickingWindow = nullptr;
    eng::GameObject* chestRT = nullptr;
    eng::GameObject* chestPickingImageRT = nullptr;
    eng::Image* chestPickingImage = nullptr;
    eng::Button* chestPickingButton = nullptr;
    eng::Button* allScreenButton = nullptr;
    FadeScaleMove* chestPickingEffect = nullptr;
    Animation* chestTapAnim = nullptr;
    FadeScaleMove* chestContent = nullptr;
    ParticleController* chestRewardPS = nullptr;
    FadeScale* equipmentRewardEffect = nullptr;
    eng::Text* equipmentRewardText = nullptr;
    eng::Image* rewardImage = nullptr;
    FadeMove* treasureAmount = nullptr;
    eng::Text* treasureAmountText = nullptr;
    eng::Text* rewardNameText = nullptr;  // optional: what the card gives, by name
    eng::Text* hintText = nullptr;  // optional: what the next tap does

    bool initialised = false;

private:
    void ChestOpened();
    void ShowChestOpened();
    void HideEquipmentBanner();
    void RaiseContent();
    void ShowChestTapEffect();
    void ClaimRewardEffect();
    eng::Sequence UnlockButtonsLater();
    void SetButtons(bool _interactable);
    void HideChest();
    void ClaimRewardGem();
    void ClaimRewardMaterial();
    void ClaimRewardGold();
    void ClaimRewardEquipment(Equipment* _equipment);
    void ShowAmount(int _amount);
    void ShowRewardName(const std::string& _name);
    void RefreshHint();
    bool opened_ = false;  // the chest shows open (for the hint)
};

}  // namespace korvun
