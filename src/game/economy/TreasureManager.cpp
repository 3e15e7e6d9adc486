/*
 * Runs the chest opening screen, keeps a pool of treasure pictures and loads the player's saved
 * gems and materials. A chest goes from PickChest through its opening animation to ChestOpened,
 * then one TapOpenedChest per stage pays out a found item, a gem kind, a material and gold, and a
 * last tap closes it through HideChest. chestTapped holds the stage and dailyReward tells the
 * menu's chest from a dungeon's; both steer nearly every step. The buttons are locked at each tap
 * and released once the reward has risen. Init needs the gems and materials lists filled
 * beforehand.
 */
#include "game/economy/TreasureManager.h"

#include <algorithm>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/time/Random.h"
#include "game/anim/Animation.h"
#include "game/anim/FadeMove.h"
#include "game/anim/FadeScale.h"
#include "game/anim/FadeScaleMove.h"
#include "game/anim/ParticleController.h"
#include "game/anim/RectTransformFloat.h"
#include "game/audio/SoundManager.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/DailyReward.h"
#include "game/economy/Equipment.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/NewEquipmentFound.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Treasure.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

SoundManager* Sound() { return SoundManager::instance; }

// The current menu area, whose tables say which gems and materials a chest holds.
const Area* CurrentArea() { return Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr; }

// A kind drawn from an area table; without one (bad data) the first kind of the catalogue.
Treasure* DrawKind(const std::vector<Area::TreasuresInArea>* _table, const std::vector<Treasure*>& _catalogue,
                   const char* _what) {
    Treasure* kind = _table ? Area::FindTreasureByWeight(*_table) : nullptr;
    if (!kind) {
        eng::Log::Error("chest: no %s could be drawn from the current area; paying the first kind", _what);
        // Null is left when the catalogue is empty too; the claim methods then return before
        // paying.
        kind = _catalogue.empty() ? nullptr : _catalogue.front();
    }
    return kind;
}

// The store key of the new-item flag for the equipment's slot kind, empty for kinds without a slot.
std::string NewEquipmentKey(const Equipment& _equipment, int32_t _character) {
    const char* kind = nullptr;
    switch (_equipment.equipmentType) {
        case Equipment::EquipmentType::weapon: kind = "NewWeaponFound"; break;
        case Equipment::EquipmentType::armor: kind = "NewArmorFound"; break;
        case Equipment::EquipmentType::shield: kind = "NewShieldFound"; break;
        case Equipment::EquipmentType::helmet: kind = "NewHelmetFound"; break;
        default: return {};
    }
    std::string key(kind);
    // A shield found by hero 2 gives "NewShieldFound2", so each hero has a separate flag for each
    // slot.
    key += std::to_string(_character);
    return key;
}

}  // namespace

void TreasureManager::Init() {
    initialised = true;
    // The reward picture stays hidden until the first tap on an opened chest turns it on.
    if (rewardImage) rewardImage->gameObject()->SetActive(false);
    PlayerStats& ps = Globals::playerStats;
    auto exists = [this](int32_t i) { return ExistTreasureIndex(i); };
    // The exists callback searches arrayForLoading, so the list must be switched before each load,
    // or materials would be checked against the gems.
    arrayForLoading = gems;
    LoadSave::LoadIndexedArray(FindHighestIndex(gems), exists, ps.gems, keyGems);
    arrayForLoading = materials;
    LoadSave::LoadIndexedArray(FindHighestIndex(materials), exists, ps.materials, keyMaterials);
    // Five pictures are made ahead; GetTreasureImage adds more when these are in use.
    for (int i = 0; i < 5; ++i) CreateNewTreasure();
}

// Empty entries are skipped, and an empty list gives 0. The result is the highest index, not the
// count: indices 1, 2 and 5 give 5.
int TreasureManager::FindHighestIndex(const std::vector<Treasure*>& _array) {
    int highest = 0;
    for (const Treasure* t : _array)
        if (t) highest = std::max(highest, t->index);
    return highest;
}

// The answer depends on the list loaded last; after Init that is the materials.
bool TreasureManager::ExistTreasureIndex(int _index) const { return FindTreasureByIndex(arrayForLoading, _index) != nullptr; }

// With equal indices the first in the list wins; null means no match.
Treasure* TreasureManager::FindTreasureByIndex(const std::vector<Treasure*>& _array, int _index) {
    for (Treasure* t : _array)
        if (t && t->index == _index) return t;
    return nullptr;
}

RectTransformFloat* TreasureManager::CreateNewTreasure() {
    if (!treasureImageTemplate || !treasureImagesRoot) return nullptr;
    eng::GameObject* obj = eng::Instantiate(treasureImageTemplate, treasureImagesRoot);
    // The template must carry a RectTransformFloat, since the pool stores that component and
    // reaches the object through it.
    auto* image = obj ? obj->GetComponent<RectTransformFloat>() : nullptr;
    if (!image) return nullptr;
    treasureImagesList.push_back(image);
    image->SetAssigned(false);
    image->Resett();
    obj->SetActive(false);
    return image;
}

RectTransformFloat* TreasureManager::GetTreasureImage() {
    // A picture handed out but not yet shown differs from a free one only by its assigned mark.
    // Without that mark two callers could be given the same picture. The result is null when the
    // pool cannot grow.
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

// ---- The chest opening screen ----

bool TreasureManager::chestShown() const { return chestPickingWindow && chestPickingWindow->isOpen(); }

// Both buttons lead to the same tap handler, so they are switched together; one left on would let
// a tap through during an animation.
void TreasureManager::SetButtons(bool _interactable) {
    if (chestPickingButton) chestPickingButton->SetInteractable(_interactable);
    if (allScreenButton) allScreenButton->SetInteractable(_interactable);
}

void TreasureManager::PickChest(Location* _location, Treasure* _treasure, eng::Vec3 _startingPosition) {
    // This check comes before any change, so a call without a treasure leaves the screen and the
    // current stage as they were.
    if (!_treasure) {
        eng::Log::Error("chest screen: no chest treasure given; nothing to open");
        return;
    }
    if (treasureAmountText) treasureAmountText->SetText("");
    ShowRewardName("");
    // Locked until ChestOpened, so a tap cannot claim a reward while the chest is still rising and
    // its stage is not yet set.
    SetButtons(false);
    if (chestPickingImage) chestPickingImage->SetSprite(_treasure->treasureSprite);
    if (chestPickingImageRT) chestPickingImageRT->SetLocalScale({1, 1, 1});
    // Kept for later because the tap that opens the chest no longer has the treasure at hand.
    openedChestSprite = _treasure->treasureSpriteOpened;
    eng::Vec3 start = _startingPosition;
    // A tile's own position replaces the starting position passed in. The flag must be set before
    // the effect starts, because ChestOpened reads it to decide whether to look for an item.
    if (_location) {
        dailyReward = false;
        start = _location->gameObject()->position();
    } else {
        dailyReward = true;
    }
    if (chestRT) chestRT->SetPosition(start);
    opened_ = false;
    if (chestContent && chestContent->controlGO) chestContent->controlGO->SetActive(false);
    if (equipmentRewardEffect && equipmentRewardEffect->contents) equipmentRewardEffect->contents->SetActive(false);
    if (hintText) hintText->gameObject()->SetActive(false);
    if (chestPickingWindow) chestPickingWindow->Show(0);
    if (Sound()) Sound()->PlaySoundPickChest();
    // Without the effect no callback would come, so ChestOpened is called directly; otherwise the
    // buttons would stay locked.
    if (chestPickingEffect)
        chestPickingEffect->Go(true, {0, 0, 0}, false, [this] { ChestOpened(); });
    else
        ChestOpened();
}

void TreasureManager::PickDailyRewardChest() {
    // The chest rises from its picture in the menu if one is set, else from a fixed canvas point.
    eng::Vec3 start = dailyRewardTreasureRT ? dailyRewardTreasureRT->position() : eng::CanvasToWorld({180, 600});
    PickChest(nullptr, dailyRewardTreasure, start);
}

void TreasureManager::ChestOpened() {
    EquipmentInChest = nullptr;
    // Stage 0 is the gem. An item found in a dungeon adds stage -1 before it, so such a chest
    // takes five taps to close and the others four.
    chestTapped = 0;
    SetButtons(true);
    if (!dailyReward) {
        Equipment* found = Globals::ActualLocationDef ? Globals::ActualLocationDef->FoundEquipment : nullptr;
        // Only an item still at level 0 gets its own stage; with any other level the chest starts
        // at the gem.
        if (found && found->level() == 0) {
            EquipmentInChest = found;
            chestTapped = -1;
        }
    }
    RefreshHint();
}

// The first tap opens the chest, and later stages may call this again, which only sets the same
// picture and scale. Without an opened picture the closed one stays and is merely enlarged.
void TreasureManager::ShowChestOpened() {
    opened_ = true;
    if (chestPickingImage && !openedChestSprite.empty()) chestPickingImage->SetSprite(openedChestSprite);
    if (chestPickingImageRT) chestPickingImageRT->SetLocalScale({ChestOpenScaleCoef, ChestOpenScaleCoef, 1});
}

void TreasureManager::HideEquipmentBanner() {
    // The banner is faded out only if it is up, since a chest without a found item never showed
    // it.
    if (equipmentRewardEffect && equipmentRewardEffect->contents && equipmentRewardEffect->contents->activeSelf())
        equipmentRewardEffect->Go(false);
}

void TreasureManager::TapOpenedChest() {
    // The found item's window is read first, even before its dimming layer has come up.
    if (ObjectLinks::instance && ObjectLinks::instance->newEquipmentFound && ObjectLinks::instance->newEquipmentFound->shown)
        return;
    if (rewardImage && !rewardImage->gameObject()->activeSelf()) rewardImage->gameObject()->SetActive(true);
    // Each stage pays once and moves chestTapped on by one. With an item it runs -1, 0, 1, 2 and
    // then 3, which closes the chest.
    switch (chestTapped) {
        case -1: {
            ShowChestOpened();
            if (EquipmentInChest) {
                if (equipmentRewardText) {
                    std::string text = eng::Localisation::Get("UI_new");
                    text += ' ';
                    // The short name when the texts have one; else the item's own name, never a key.
                    const std::string low = EquipmentInChest->description + "_low";
                    text += eng::Localisation::Has(low) ? eng::Localisation::Get(low) : NewEquipmentFound::NameOf(EquipmentInChest);
                    equipmentRewardText->SetText(text);
                }
                const std::string flag = NewEquipmentKey(*EquipmentInChest, Globals::playerStats.selectedChar);
                // Kinds without a slot have an empty key and raise no flag. For the others the
                // flag is flushed here, before the item is claimed.
                if (!flag.empty()) {
                    LoadSave::SetInt(flag, 1);
                    LoadSave::Flush();
                }
                if (equipmentRewardEffect) equipmentRewardEffect->Go(true);
                ClaimRewardEquipment(EquipmentInChest);
                // The window over the chest names the item and offers to wear it at once.
                if (ObjectLinks::instance && ObjectLinks::instance->newEquipmentFound)
                    ObjectLinks::instance->newEquipmentFound->Show(EquipmentInChest, true);
            }
            RaiseContent();
            ShowChestTapEffect();
            ++chestTapped;
            break;
        }
        case 0:
            ShowChestOpened();
            HideEquipmentBanner();
            ClaimRewardGem();
            if (Sound()) Sound()->PlaySoundPickGems();
            RaiseContent();
            ShowChestTapEffect();
            ++chestTapped;
            break;
        case 1:
            ShowChestOpened();
            HideEquipmentBanner();
            ShowChestTapEffect();
            if (Sound()) Sound()->PlaySoundPickTreasure();
            ClaimRewardMaterial();
            RaiseContent();
            ++chestTapped;
            break;
        // The chest already shows open from the earlier stages, and the banner was hidden by them,
        // so neither step is needed here.
        case 2:
            ShowChestTapEffect();
            if (Sound()) Sound()->PlaySoundPickGold();
            ClaimRewardGold();
            RaiseContent();
            ++chestTapped;
            break;
        default:
            // The dungeon's finish is saved only after all rewards have been claimed, and before
            // the closing animation leads out of the dungeon. The daily chest has no dungeon to
            // finish.
            if (!dailyReward && AreaManager::instance) AreaManager::instance->SaveFinishInfo();
            SetButtons(false);
            if (chestContent && chestContent->controlGO) chestContent->controlGO->SetActive(false);
            if (chestPickingEffect)
                chestPickingEffect->Go(false, {}, false, [this] { HideChest(); });
            else
                HideChest();
            // This takes the stage from 3 to 4, which makes RefreshHint below hide the hint.
            ++chestTapped;
            break;
    }
    RefreshHint();
}

void TreasureManager::RaiseContent() {
    // Without a content panel the follow-up must still run, because it is what unlocks the buttons
    // for the next tap.
    if (!chestContent) {
        ClaimRewardEffect();
        return;
    }
    // Each reward rises out of the chest afresh.
    eng::GameObject* panel = chestContent->rt ? chestContent->rt : chestContent->gameObject();
    // The previous reward left the panel raised, so x and y go back to 0; its z is kept.
    panel->SetLocalPosition({0, 0, panel->localPosition().z});
    chestContent->Go(true, {0, 150, 0}, false, [this] { ClaimRewardEffect(); });
}

// Locks the buttons for the stage. Each stage that calls this must also call RaiseContent, which
// leads through ClaimRewardEffect to the unlock; without it the chest could not be tapped again.
void TreasureManager::ShowChestTapEffect() {
    // Particles still running from the last reward are stopped, and the tap animation is rewound
    // so that it plays from its start on every tap.
    if (chestRewardPS && chestRewardPS->isPlaying()) chestRewardPS->StopPS();
    if (chestTapAnim) {
        chestTapAnim->Rewind();
        chestTapAnim->Play();
    }
    SetButtons(false);
    if (Sound()) Sound()->PlaySoundSparkle();
}

void TreasureManager::ClaimRewardEffect() {
    if (chestRewardPS) {
        // The same choice of panel as in RaiseContent, so the particles burst where the reward has
        // just risen to. Without a panel they play at their own place.
        eng::GameObject* panel = chestContent ? (chestContent->rt ? chestContent->rt : chestContent->gameObject()) : nullptr;
        chestRewardPS->PlayPS(panel ? panel->position() : chestRewardPS->gameObject()->position());
    }
    StartSequence(UnlockButtonsLater());
}

eng::Sequence TreasureManager::UnlockButtonsLater() {
    // The buttons come back 0.3 seconds after the reward has risen; taps before that do not reach
    // the next stage.
    co_await eng::Wait(0.3f);
    SetButtons(true);
}

void TreasureManager::HideChest() {
    if (chestPickingWindow) chestPickingWindow->Hide(0.1f);
    // The way out depends on where the chest came from: the daily one hands back to DailyReward, a
    // dungeon's leaves the dungeon.
    if (dailyReward) {
        if (DailyReward::instance) DailyReward::instance->FinishHidingChest();
    } else if (AreaManager::instance) {
        AreaManager::instance->LeaveDungeon();
    }
}

void TreasureManager::ShowRewardName(const std::string& _name) {
    if (rewardNameText) rewardNameText->SetText(_name);
}

void TreasureManager::ShowAmount(int _amount) {
    if (treasureAmountText) treasureAmountText->SetText(Helpers::NumberToString(_amount));
    // Played backwards the label fades in and stays.
    if (treasureAmount) treasureAmount->Go(false);
}

void TreasureManager::ClaimRewardGem() {
    // The amount is drawn once and used for the label, the quests and the payment, so the player
    // gets what is shown.
    const int amount = Calculations::GemsFromChest(nullptr);
    const Area* area = CurrentArea();
    // Without a current menu area the table is null, and DrawKind falls back to the first gem.
    Treasure* kind = DrawKind(area ? &area->gemsInArea : nullptr, gems, "gem");
    // Nothing is shown or paid without a kind, but the stage still passes, because TapOpenedChest
    // raises chestTapped either way.
    if (!kind) return;
    Helpers::ApplySprite(rewardImage, kind->treasureSprite);
    ShowAmount(amount);
    ShowRewardName(kind->treasureName);
    if (LocalQuestManager::instance) LocalQuestManager::instance->EvaluateQuests(-1, kind, amount);
    if (RewardsManager::instance) RewardsManager::instance->RewardGems(kind, amount);
}

// Takes the same steps as ClaimRewardGem, with the area's material table and the materials list; a
// change to one usually belongs in both.
void TreasureManager::ClaimRewardMaterial() {
    const int amount = Calculations::MaterialFromChest(nullptr);
    const Area* area = CurrentArea();
    Treasure* kind = DrawKind(area ? &area->materialsInArea : nullptr, materials, "material");
    if (!kind) return;
    Helpers::ApplySprite(rewardImage, kind->treasureSprite);
    ShowAmount(amount);
    ShowRewardName(kind->treasureName);
    if (LocalQuestManager::instance) LocalQuestManager::instance->EvaluateQuests(-1, kind, amount);
    if (RewardsManager::instance) RewardsManager::instance->RewardMaterials(kind, amount);
}

void TreasureManager::ClaimRewardGold() {
    // The const reference keeps the temporary list alive to the end of the method.
    const auto& golds = ObjectLinks::instance ? ObjectLinks::instance->goldTreasures : std::vector<Treasure*>{};
    // Heroes count from 1: hero 3 takes entry 2. A selectedChar of 0 would give -1, which becomes
    // a huge unsigned number, so the one comparison below rejects it as well as a hero past the
    // end.
    const size_t hero = static_cast<size_t>(Globals::playerStats.selectedChar - 1);
    goldTreasure = hero < golds.size() ? golds[hero] : nullptr;
    if (!goldTreasure) eng::Log::Error("chest: hero %d has no gold treasure; paying without its picture", static_cast<int>(hero + 1));
    // Without a gold treasure the picture of the stage before stays up, and gold is still paid.
    if (goldTreasure) Helpers::ApplySprite(rewardImage, goldTreasure->treasureSprite);
    // The random factor is drawn a single time, so the label and the payment agree.
    const int amount = Calculations::GoldFromChest(goldTreasure) * eng::Random::Range(4, 7);
    ShowAmount(amount);
    ShowRewardName(eng::Localisation::Get("UI_gold_small"));
    if (RewardsManager::instance) RewardsManager::instance->RewardGold(amount);
    // The gold is the daily chest's last payment: from now on the chest counts as taken.
    if (dailyReward && DailyReward::instance) DailyReward::instance->RewardPaid();
}

void TreasureManager::ClaimRewardEquipment(Equipment* _equipment) {
    if (!_equipment) return;
    // An item has no amount. Its stage comes first, so the amount label is still empty from
    // PickChest.
    Helpers::ApplySprite(rewardImage, _equipment->EquipmentSprite);
    // An item's name is its own text unless the texts carry one for it.
    const std::string& name = _equipment->description;
    ShowRewardName(eng::Localisation::Has(name) ? eng::Localisation::Get(name) : name);
    if (RewardsManager::instance) RewardsManager::instance->RewardEquipment(_equipment);
}

void TreasureManager::RefreshHint() {
    if (!hintText) return;
    // A closed chest asks for a tap to open. Once it is open, stages 0 to 2 promise more, stage 3
    // offers to close, and stage 4 hides the hint. The stage has already been raised when a tap
    // calls this, so the text describes the next tap.
    const char* key = !opened_ ? "UI_chest_tap_open" : chestTapped < 3 ? "UI_chest_tap_more" : "UI_chest_tap_close";
    const bool shown = chestShown() && chestTapped <= 3;
    hintText->gameObject()->SetActive(shown);
    if (shown) hintText->SetText(eng::Localisation::Get(key));
}

}  // namespace korvun
