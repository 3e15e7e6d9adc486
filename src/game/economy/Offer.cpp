/*
 * Runs a pick-one-card offer: opening deals random treasures of the current area face down, a
 * timer unlocks the cards, and the first one tapped is paid. Payment happens at the tap, while the
 * card's face follows after a short countdown in Update. The chosen slot doubles as the latch that
 * blocks further picks, and it stays set until the next opening. The cards hold contents and
 * pictures, while the window decides what is locked, tinted and paid.
 */
#include "game/economy/Offer.h"

#include <cmath>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/audio/SoundManager.h"
#include "game/combat/MonstersManager.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/Location.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Treasure.h"
#include "game/ui/MenuWindow.h"

namespace korvun {

namespace {

constexpr eng::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr eng::Color kWhite{1, 1, 1, 1};

// Takes the sound as a member pointer so that the null check on the manager stands in one place;
// without a manager the offer runs silently.
void Play(void (SoundManager::*_sound)()) {
    if (SoundManager::instance) (SoundManager::instance->*_sound)();
}

void Shown(eng::Component* _part, bool _shown) {
    if (_part && _part->gameObject()) _part->gameObject()->SetActive(_shown);
}

}  // namespace

// ---- a card ----

Treasure* SpecialOfferSlot::GenerateTreasure(int _type) {
    // Without a current area the card has no treasure: GenerateAmount then gives 1, and turning
    // the card pays nothing.
    const MenuArea* menuArea = Globals::actualMenuArea;
    if (!menuArea || !menuArea->area) return nullptr;
    const Area& area = *menuArea->area;
    switch (_type) {
        case 1: return Area::FindTreasureByWeightForShop(area.goldHealthStrengthInArea);
        case 2: return Area::FindTreasureByWeightForShop(area.gemsInArea);
        case 3: return Area::FindTreasureByWeightForShop(area.materialsInArea);
        default: return nullptr;
    }
}

int SpecialOfferSlot::GenerateAmount(const Treasure* _treasure) {
    if (!_treasure) return 1;
    using Type = Treasure::TreasureType;
    switch (_treasure->treasureType) {
        case Type::gold:
        // Gold and health count double here, so a base amount of 15 is dealt as 30; strength below
        // keeps the base amount.
        case Type::health: return 2 * Calculations::GetTreasureAmount(_treasure);
        case Type::strength: return Calculations::GetTreasureAmount(_treasure);
        case Type::gems:
            // The drawn coefficient is scaled by ten and rounded to a whole number: 0.37 becomes
            // 3.7 and then 4 gems.
            return static_cast<int>(std::nearbyint(eng::Random::Range(Globals::GemsPickCoefMin, Globals::GemsPickCoefMax) * 10.0f));
        case Type::material: return eng::Random::Range(3, 7);
        default: return 1;
    }
}

void SpecialOfferSlot::Init() {
    // The treasure comes first because the amount depends on its type.
    treasure = GenerateTreasure(eng::Random::Range(1, 4));
    amount = GenerateAmount(treasure);
    revealed_ = false;
    if (button) button->SetInteractable(false);
    if (treasureImage && treasure) treasureImage->SetSprite(treasure->treasureSprite);
    if (amountText) amountText->SetText(std::to_string(amount));
    // The slots are used again at the next opening, so the swap made by ShowReward has to be
    // undone here.
    Shown(cardImage, true);
    Shown(treasureImage, false);
    Shown(amountText, false);
}

// The card passes the tap on, because the window knows whether another card has been taken.
void SpecialOfferSlot::FlipCard() {
    if (controlScript) controlScript->FlipCard(this);
}

void SpecialOfferSlot::ShowReward() {
    // Changes pictures and text alone; the amount was already paid in FlipCard.
    revealed_ = true;
    Shown(cardImage, false);
    Shown(treasureImage, true);
    Shown(amountText, true);
}

void SpecialOfferSlot::SetTint(eng::Color _color) {
    if (bgrImage) bgrImage->SetColor(_color);
}

// ---- the window ----

void SpecialOffer::SetSlotButtons(SpecialOfferSlot* _except, bool _state) {
    for (SpecialOfferSlot* slot : slots)
        if (slot && slot != _except && slot->button) slot->button->SetInteractable(_state);
}

void SpecialOffer::SetSlotButtonsTint(SpecialOfferSlot* _except, eng::Color _color) {
    for (SpecialOfferSlot* slot : slots)
        if (slot && slot != _except) slot->SetTint(_color);
}

void SpecialOffer::Show(Location* _location, MonsterLocation*) {
    // Cleared first, since a slot left over from the last opening would keep Update from unlocking
    // the cards and make FlipCard refuse them.
    selectedSlot = nullptr;
    SetSlotButtons(nullptr, false);
    SetSlotButtonsTint(nullptr, kGrey);
    for (SpecialOfferSlot* slot : slots)
        if (slot) slot->Init();
    location = _location;
    Play(&SoundManager::PlayUITapSound);
    open_ = true;
    // Both delays count from this opening. The -1 below means no reveal is pending and cancels one
    // left over from an earlier opening.
    openedFor_ = 0;
    revealIn_ = -1;
    if (specialOfferWindow) specialOfferWindow->Show(0);
    if (MainText && MainText->text().empty()) MainText->SetText(eng::Localisation::Get("special_encounter_specialoffer"));
}

void SpecialOffer::Update() {
    // A closed window stops both timers. If it closes before the countdown ends, the card stays
    // face down although its reward was paid.
    if (!open_) return;
    // Comparing the time before and after the step makes each delay fire in one frame: going from
    // 0.28 to 0.33 crosses 0.3 and unlocks the cards, and the next frame starts above it.
    const float before = openedFor_;
    openedFor_ += eng::Time::deltaTime;
    // Taps in the first moments after opening go nowhere; only one card per opening.
    if (!selectedSlot && before < enableAfter && openedFor_ >= enableAfter) SetSlotButtons(nullptr, true);
    if (!selectedSlot && before < whiteAfter && openedFor_ >= whiteAfter) SetSlotButtonsTint(nullptr, kWhite);
    // The countdown starts at 0.25 and fires on passing below zero: steps of 0.1 give 0.15, 0.05
    // and -0.05. The negative rest then means idle, so the face is shown once.
    if (revealIn_ >= 0) {
        revealIn_ -= eng::Time::deltaTime;
        if (revealIn_ < 0 && selectedSlot) selectedSlot->ShowReward();
    }
}

void SpecialOffer::FlipCard(SpecialOfferSlot* _slot) {
    // The opening delay is checked here as well as through the buttons, so a call that bypasses
    // them is refused too.
    if (!open_ || !_slot || selectedSlot || openedFor_ < enableAfter) return;
    selectedSlot = _slot;
    SetSlotButtons(nullptr, false);
    SetSlotButtonsTint(nullptr, kGrey);
    _slot->SetTint(kWhite);
    RewardsManager* rewards = RewardsManager::instance;
    LocalQuestManager* quests = LocalQuestManager::instance;
    // A card without a treasure still uses up the choice; it is turned and the others stay locked.
    if (_slot->treasure && rewards) {
        using Type = Treasure::TreasureType;
        switch (_slot->treasure->treasureType) {
            case Type::gold:
                rewards->RewardGold(_slot->amount);
                Play(&SoundManager::PlaySoundPickGold);
                break;
            case Type::gems:
                rewards->RewardGems(_slot->treasure, _slot->amount);
                if (quests) quests->EvaluateQuests(-1, _slot->treasure, _slot->amount);
                Play(&SoundManager::PlaySoundPickGems);
                break;
            case Type::health:
                rewards->RewardHP(_slot->amount);
                Play(&SoundManager::PlaySoundHealth);
                break;
            case Type::strength:
                rewards->RewardStrength(_slot->amount);
                Play(&SoundManager::PlaySoundPickTreasure);
                break;
            case Type::material:
                rewards->RewardMaterials(_slot->treasure, _slot->amount);
                if (quests) quests->EvaluateQuests(-1, _slot->treasure, _slot->amount);
                Play(&SoundManager::PlaySoundPickTreasure);
                break;
            default: break;
        }
    }
    revealIn_ = revealAfter;
    Play(&SoundManager::PlaySoundPickSomething);
    // Reached after a card was turned, so closing the offer without a choice leaves the tile's
    // trigger as it was.
    if (location) location->SetEventTrigger(false, 0.1f);
}

void SpecialOffer::Hide() {
    // The selection outlives the closing and tells a used offer from a declined one; the next Show
    // clears it.
    if (selectedSlot && MonstersManager::instance && MonstersManager::instance->specialOfferCharacter)
        MonstersManager::instance->specialOfferCharacter->SetActive(false);
    open_ = false;
    if (specialOfferWindow) specialOfferWindow->Hide(0);
}

}  // namespace korvun
