/*
 * Runs the special tiles of a dungeon floor: the fountain, the teleport, the well, the wizard, the
 * riddle and the imp who pays for a watched advert. Apart from the fountain, which acts at once,
 * an encounter opens with Show, which stores the tile, sets shown and calls changed so that the
 * window redraws. Its action then checks that state, applies the result through the managers and
 * uses the tile up, while a plain Close leaves the tile alone. Managers are reached through
 * instance pointers and tested for null, so an absent one skips its own step.
 */
#include <algorithm>
#include <cmath>

#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/anim/ParticleController.h"
#include "game/audio/SoundManager.h"
#include "game/combat/DungeonMessage.h"
#include "game/combat/Encounter.h"
#include "game/combat/EncounterCalculations.h"
#include "game/combat/EncounterTeleport.h"
#include "game/combat/EncounterWell.h"
#include "game/combat/EncounterWizard.h"
#include "game/combat/EncountersManager.h"
#include "game/combat/FightManager.h"
#include "game/combat/ImpWatchAd.h"
#include "game/combat/MonsterLocation.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Saturating.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/dungeon/AreaManager.h"
#include "game/dungeon/Location.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/Treasure.h"
#include "game/online/AdsManager.h"

namespace korvun {

// Shared by all instances: Show sets it for the offer text, and VideoEnded pays the same figure,
// so the hero gets what the window promised.
int32_t ImpWatchAd::goldAmount = 0;

namespace {

SoundManager* Sound() { return SoundManager::instance; }
void TapSound() {
    if (Sound()) Sound()->PlayUITapSound();
}
// Every completing action uses the tile up.
void UseUp(Location* _location) {
    if (_location) _location->SetEventTrigger(false, 0.1f);
}
// Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t Round(float x) { return SaturatingRound(std::round(static_cast<double>(x))); }
// selectedChar counts from 1, the stat vectors from 0. The clamp turns a value outside 1 to 4 into
// the nearest hero, so 0 gives index 0 and 9 gives index 3.
size_t Hero() { return static_cast<size_t>(std::clamp(Globals::playerStats.selectedChar, 1, 4) - 1); }
// A vector too short for the selected hero reads as 0 instead of being indexed past its end.
int32_t HeroEntry(const std::vector<int32_t>& v) { return Hero() < v.size() ? v[Hero()] : 0; }
int32_t Gems() { return Globals::playerStats.gems.empty() ? 0 : Globals::playerStats.gems[0]; }
void Notify(const std::function<void()>& changed) {
    if (changed) changed();
}

}  // namespace

// The fountain and the teleport marker.

void SpecialEncountersManager::ResetAll() {
    // Tiles are reused from floor to floor: an imp met on the last one is not this floor's.
    if (ImpWatchAd::instance) ImpWatchAd::instance->location = nullptr;
    // The marker's three pieces of state are cleared together, so neither the flag nor the pointer
    // refers to a teleport of the floor just left.
    teleportAnimating = false;
    teleportLocation = nullptr;
    if (teleportRoot) teleportRoot->SetActive(false);
}

void SpecialEncountersManager::DrinkFromFountain(Location* _location) {
    if (Player::instance) Player::instance->SetInvincibleFor(3);
    if (Sound()) Sound()->PlaySoundInvincible();
    UseUp(_location);
    if (_location && _location->monsterLocation && _location->monsterLocation->SEImage)
        _location->monsterLocation->SEImage->gameObject()->SetActive(false);
    if (ConfettiPS && _location) ConfettiPS->PlayPS(_location->gameObject()->position());
    // The text is kept because fountainNoticeShown recognises the notice by comparing it with what
    // the message box shows.
    fountainNotice_ = eng::Localisation::Get("spell_invulnerability");
    if (ObjectLinks::instance && ObjectLinks::instance->dungeonMessage)
        ObjectLinks::instance->dungeonMessage->Show(fountainNotice_, 0);
}

// True only while the box is open with exactly the text of the last fountain. Another message in
// the box makes it false, and the empty check stops a box without text from matching before a
// first drink.
bool SpecialEncountersManager::fountainNoticeShown() const {
    const DungeonMessage* m = ObjectLinks::instance ? ObjectLinks::instance->dungeonMessage : nullptr;
    return m && m->shown() && !fountainNotice_.empty() && m->currentText() == fountainNotice_;
}

// Both pointers are required, since the icon comes from the encounter and the position from the
// tile. With either one null the previous marker state stays untouched.
void SpecialEncountersManager::ShowSETeleport(Location* _location, SpecialEncounter* _encounter) {
    if (!_location || !_encounter) return;
    if (teleportIcon) teleportIcon->SetSprite(_encounter->specialEncounterSprite);
    teleportLocation = _location;
    teleportAnimating = true;
    if (teleportRoot) {
        teleportRoot->SetPosition(_location->gameObject()->position());
        teleportRoot->SetActive(true);
    }
}

// The teleport.

int SpecialEncounterTeleport::FloorBeforeNext(SpecialEncounterType _type, int _floor, int _floors, bool _endless) {
    // The result is the floor to store before NextDungeonFloor is called, not the floor of
    // arrival. With 10 floors, teleport2floors from index 3 gives 4, and from index 8 or 9 it
    // gives 9, the last index. teleportToBottom gives 9 from anywhere. An endless dungeon has no
    // bottom, so both kinds give the current floor plus one there. Other kinds give -1, which
    // TeleportPlayer takes as no jump.
    switch (_type) {
        case SpecialEncounterType::teleport2floors:
            if (_endless || _floor + 1 < _floors) return _floor + 1;
            return _floors - 1;
        case SpecialEncounterType::teleportToBottom: return _endless ? _floor + 1 : _floors - 1;
        default: return -1;
    }
}

void SpecialEncounterTeleport::Show(Location* _location, SpecialEncounter* _encounter) {
    location = _location;
    encounter = _encounter;
    TapSound();
    const std::string& d = _encounter ? _encounter->description : std::string();
    // The description is tried as a localisation key first; a text without an entry is shown as
    // written.
    text = eng::Localisation::Has(d) ? eng::Localisation::Get(d) : d;
    shown = true;
    Notify(changed);
}

void SpecialEncounterTeleport::TeleportPlayer() {
    if (!shown) return;
    // Cleared before anything else, so a second tap during the floor change returns at the check
    // above.
    shown = false;
    Notify(changed);
    const int floors = Globals::ActualLocationDef ? Globals::ActualLocationDef->Floors() : 1;
    const int to = FloorBeforeNext(encounter ? encounter->type : SpecialEncounterType::none,
                                   Globals::actualDungeonFloor, floors, Globals::infiniteDungeon);
    // A kind that does not teleport closes the window but leaves both the tile and the floor
    // number unchanged.
    if (to < 0) return;
    // The tile has to be used up before the floor changes, because tiles are reused and this
    // pointer would then stand for a tile of the new floor.
    UseUp(location);
    Globals::actualDungeonFloor = to;
    if (AreaManager::instance) AreaManager::instance->NextDungeonFloor();
}

void SpecialEncounterTeleport::Hide() {
    if (SpecialEncountersManager::instance) SpecialEncountersManager::instance->teleportAnimating = false;
    UseUp(location);
    Close();
}

void SpecialEncounterTeleport::Close() {
    shown = false;
    Notify(changed);
}

// The well.

int32_t SpecialEncounterWell::Effect(bool _hurts, float _roll, int32_t _baseHP) {
    // With 100 base hit points a hurt runs from -5 at roll 0 to -10 at roll 1, and a heal from 13
    // to 21. With 20 base hit points the best heal works out at 4 and is raised to 5. The clamp
    // keeps a roll outside the range from leaving these ends.
    _roll = std::clamp(_roll, 0.0f, 1.0f);
    if (_hurts) return -Round((0.05f + 0.05f * _roll) * static_cast<float>(_baseHP));
    return std::max(5, Round((0.13f + 0.08f * _roll) * static_cast<float>(_baseHP)));
}

void SpecialEncounterWell::Show(Location* _location) {
    TapSound();
    location = _location;
    shown = true;
    Notify(changed);
}

void SpecialEncounterWell::DrinkFormTheWell() {
    if (!shown) return;
    // Two separate draws: the first decides between harm and healing at about even odds, the
    // second sets how strong the effect is.
    const bool hurts = eng::Random::value() > 0.5f;
    lastEffect = Effect(hurts, eng::Random::value(), HeroEntry(Globals::playerStats.HP));
    if (hurts) {
        if (Player::instance) {
            FightManager* fm = FightManager::instance;
            // lastEffect is negative for a hurt, so it is negated into a positive damage figure.
            // FinishAttack is passed as the completion because that is where the hero's death is
            // handled, even though no monster is involved.
            Player::instance->HitPlayer(-lastEffect, [fm] { if (fm) fm->FinishAttack(); }, true, nullptr);
        }
    } else {
        if (RewardsManager::instance) RewardsManager::instance->RewardHP(lastEffect);
        if (Sound()) Sound()->PlaySoundHealth();
    }
    // Hide uses up the tile and also clears shown, which is what makes a further call to this
    // method return at its first check.
    Hide();
}

void SpecialEncounterWell::Hide() {
    UseUp(location);
    Close();
}

void SpecialEncounterWell::Close() {
    shown = false;
    Notify(changed);
}

// The wizard.

int32_t SpecialEncounterWizard::Price(int32_t _level, float _discount) {
    // A full price of 1000 at discount 0.45 gives 1000 * 0.45 / 10 = 45, plus 1, so 46 gems. The
    // added 1 and the lower bound keep the price from reaching zero.
    const float full = static_cast<float>(Calculations::CharacterUpgradePrice(_level));
    return std::max(1, Round(_discount * full / 10.0f) + 1);
}

void SpecialEncounterWizard::Show(Location* _location) {
    location = _location;
    TapSound();
    Refresh();
    // Refresh has already notified once while shown was still false, so the second notification is
    // the one that lets the window see itself open.
    shown = true;
    Notify(changed);
}

// Reads the level, price and gem count afresh from the player's stats. The four fields are copies
// for the window and go stale as soon as those stats change.
void SpecialEncounterWizard::Refresh() {
    level = HeroEntry(Globals::playerStats.level);
    priceForUpgrade = Price(level, discount);
    gems = Gems();
    canUpgrade = gems >= priceForUpgrade;
    Notify(changed);
}

void SpecialEncounterWizard::LevelUp() {
    if (!shown) return;
    // Gems or level may have changed since the window opened, so price and affordability are
    // worked out again before anything is charged.
    Refresh();
    if (!canUpgrade) return;  // the button is off while the gems are short
    if (RewardsManager::instance && ObjectLinks::instance)
        RewardsManager::instance->RewardGems(ObjectLinks::instance->gemTreasure, -priceForUpgrade);
    // This comes after the charge because priceForUpgrade belongs to the level the hero is
    // leaving.
    if (Player::instance) Player::instance->IncreaseLevel(true, 1);
    UseUp(location);
    Close();
}

void SpecialEncounterWizard::Close() {
    shown = false;
    Notify(changed);
}

// The riddle.

std::array<int, 3> SpecialEncounterCalculations::ButtonOrder(int _answer, int _wrong1, int _wrong2, int _correctButton) {
    // The button number counts from 1. Answer 7 with wrong answers 3 and 5 gives {3, 7, 5} for
    // button 2 and {3, 5, 7} for button 3; other numbers put the answer first.
    switch (_correctButton) {
        case 2: return {_wrong1, _answer, _wrong2};
        case 3: return {_wrong1, _wrong2, _answer};
        default: return {_answer, _wrong1, _wrong2};
    }
}

SpecialEncounterCalculations::Riddle SpecialEncounterCalculations::MakeRiddle() {
    Riddle r;
    const int op = eng::Random::Range(0, 3);
    // The operands run from 1 to this limit, smaller for the harder signs: 29 for a sum, 14 for a
    // difference, 8 for a product. The upper end of an integer Range is exclusive, hence the + 1
    // in the draws.
    const int top = op == 0 ? 29 : op == 1 ? 14 : 8;
    const int a = eng::Random::Range(1, top + 1);
    const int b = eng::Random::Range(1, top + 1);
    const char* sign = op == 0 ? " + " : op == 1 ? " - " : " x ";
    r.text = Helpers::NumberToString(a) + sign + Helpers::NumberToString(b) + " = ?";
    r.answer = op == 0 ? a + b : op == 1 ? a - b : a * b;
    // Redrawn until it differs from the answer, as the second one is from both, so exactly one
    // button is right. Even the smallest span, -1 to 8, holds ten values against at most two
    // excluded, so the loops can always find one.
    do r.wrong1 = eng::Random::Range(-1, top + 1);
    while (r.wrong1 == r.answer);
    do r.wrong2 = eng::Random::Range(-1, top + 1);
    while (r.wrong2 == r.answer || r.wrong2 == r.wrong1);
    r.correctButton = eng::Random::Range(1, 4);
    r.buttons = ButtonOrder(r.answer, r.wrong1, r.wrong2, r.correctButton);
    return r;
}

int32_t SpecialEncounterCalculations::GenerateAmount(const Treasure* _treasure) {
    if (!_treasure) return 1;
    using T = Treasure::TreasureType;
    // Gold and health pay double the usual treasure amount and strength pays it once. Gems are
    // drawn on their own, from 6 to 17 after rounding, and materials from 2 to 5.
    switch (_treasure->treasureType) {
        case T::gold:
        case T::health: return 2 * Calculations::GetTreasureAmount(_treasure);
        case T::gems: return Round(eng::Random::Range(0.6f, 1.7f) * 10.0f);
        case T::strength: return Calculations::GetTreasureAmount(_treasure);
        case T::material: return eng::Random::Range(2, 6);
        default: return 1;
    }
}

Treasure* SpecialEncounterCalculations::GenerateTreasure() {
    const Area* area = Globals::actualMenuArea ? Globals::actualMenuArea->area : nullptr;
    if (!area) return nullptr;
    // The list is chosen first, at equal odds, and the weights count only within it, so a long
    // list does not crowd out a short one.
    const int list = eng::Random::Range(0, 3);
    const auto& table = list == 0 ? area->goldHealthStrengthInArea : list == 1 ? area->gemsInArea : area->materialsInArea;
    return Area::FindTreasureByWeightForShop(table);
}

void SpecialEncounterCalculations::Show(Location* _location, SpecialEncounter* _encounter) {
    location = _location;
    encounter = _encounter;
    TapSound();
    Refresh();
    PriceTreasure = GenerateTreasure();
    PrizeAmount = GenerateAmount(PriceTreasure);
    shown = true;
    Notify(changed);
}

// Sets a new riddle and reopens the outcome, without touching the prize, which Show draws
// afterwards. It does not notify; Show does that once everything is in place.
void SpecialEncounterCalculations::Refresh() {
    outcome = Outcome::open;
    const std::string& key = Texts.empty() ? std::string() : Texts[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(Texts.size())))];
    mainText = eng::Localisation::Get(key);
    riddle = MakeRiddle();
    CorrectButton = riddle.correctButton;
}

void SpecialEncounterCalculations::ButtonChosen(int _button) {
    // Only the first choice counts: once the outcome is won or lost, further taps can neither pay
    // again nor turn a loss into a win.
    if (!shown || outcome != Outcome::open) return;
    if (_button != CorrectButton) {
        outcome = Outcome::lost;
        // A wrong answer costs the tile as well. The window stays open in both cases, so the
        // player can see the outcome until Close.
        UseUp(location);
        Notify(changed);
        return;
    }
    outcome = Outcome::won;
    RewardsManager* rm = RewardsManager::instance;
    LocalQuestManager* quests = LocalQuestManager::instance;
    // Without a prize or the rewards manager the answer still counts as won and the tile is used
    // up, but nothing is paid.
    if (PriceTreasure && rm) {
        using T = Treasure::TreasureType;
        switch (PriceTreasure->treasureType) {
            case T::gold:
                rm->RewardGold(PrizeAmount);
                if (Sound()) Sound()->PlaySoundPickGold();
                break;
            case T::gems:
                rm->RewardGems(PriceTreasure, PrizeAmount);
                if (quests) quests->EvaluateQuests(-1, PriceTreasure, PrizeAmount);
                if (Sound()) Sound()->PlaySoundPickGems();
                break;
            case T::health:
                rm->RewardHP(PrizeAmount);
                if (Sound()) Sound()->PlaySoundHealth();
                break;
            case T::strength:
                rm->RewardStrength(PrizeAmount);
                if (Sound()) Sound()->PlaySoundPickTreasure();
                break;
            case T::material:
                rm->RewardMaterials(PriceTreasure, PrizeAmount);
                if (quests) quests->EvaluateQuests(-1, PriceTreasure, PrizeAmount);
                if (Sound()) Sound()->PlaySoundPickTreasure();
                break;
            default: break;
        }
    }
    if (Sound()) Sound()->PlaySoundPickSomething();
    UseUp(location);
    Notify(changed);
}

void SpecialEncounterCalculations::Close() {
    shown = false;
    Notify(changed);
}

// The imp.

void ImpWatchAd::Show(Location* _location) {
    TapSound();
    // Reopening the same tile keeps paid and the attempt count, so closing the window does not
    // earn a second payment. A different tile starts afresh, and ResetAll clears location so that
    // a reused tile counts as different.
    if (location != _location) paid = false, attempts = 0;
    location = _location;
    waiting = false;
    goldAmount = Calculations::WatchAdInGameGold();
    mainText = eng::Localisation::Get("special_encounter_ad_1") + " " + Helpers::NumberToString(goldAmount) + " " +
               eng::Localisation::Get("special_encounter_ad_2");
    shown = true;
    Notify(changed);
}

void ImpWatchAd::Watch() {
    if (!shown || waiting || paid || !AdsManager::instance) return;
    waiting = true;
    ++attempts;
    // The tile is remembered with the request, because location may point to another one by the
    // time the video ends.
    Location* asked = location;
    AdsManager::instance->WatchAdd(
        [this, asked](AdsManager::ShowResult _result) { VideoEnded(asked, static_cast<int>(_result)); });
}

void ImpWatchAd::VideoEnded(Location* _asked, int _result) {
    waiting = false;
    // Gold is paid only for a finished video, once per tile, and only while the window is still
    // open on the tile that asked. Otherwise the window is just redrawn, and the player may try
    // again if it is open and unpaid.
    if (_result != static_cast<int>(AdsManager::ShowResult::Finished) || paid || _asked != location || !shown) {
        Notify(changed);
        return;
    }
    // Set before the reward, so a repeated result for this tile is turned away by the check above.
    paid = true;
    if (RewardsManager::instance) RewardsManager::instance->RewardGold(goldAmount);
    Globals::playerStats.watchedAdInGame = true;
    Hide();
}

void ImpWatchAd::Hide() {
    UseUp(location);
    Close();
}

void ImpWatchAd::Close() {
    shown = false;
    Notify(changed);
}

}  // namespace korvun
