/*
 * Runs the shop's stock, sale, purchases and rewarded video, keeping the lasting state in
 * Globals::playerStats and storing it through LoadSave. RegenerateIfDue compares the clock with
 * nextShopRefresh and starts a period, whose quantities are drawn at once or when Show opens the
 * menu. Refresh carries the stored offer and the balances to the screen. A purchase takes two
 * calls, PurchaseConfirm and then PurchaseItem, joined by selectedShopSlot. A video runs from
 * WatchAd to RewardWithGold, where startedFromShop decides which flag and amount apply.
 */
#include "game/economy/ShopManager.h"

#include <cmath>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Random.h"
#include "game/audio/SoundManager.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/ObjectLinks.h"
#include "game/economy/PurchaseConfirm.h"
#include "game/economy/RewardsManager.h"
#include "game/economy/ShopCounter.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"
#include "game/flow/GameManager.h"
#include "game/ui/CharacterInfo.h"
#include "game/ui/MenuWindow.h"
#include "game/persistence/LoadSave.h"

namespace korvun {

namespace {

constexpr double kRefreshSeconds = Globals::hoursForShopRefresh * 3600.0;

// The stock draws on the rules' stream, but only when the shop is in front of the player: a
// launch that merely finds a new period due draws nothing, so the clock does not move what the
// same seed and taps deal in the dungeon.

Treasure* GoldOfSelected() {
    // Characters count from 1 and the list from 0, so character 2 reads goldTreasures[1]. Without
    // links or a matching entry the result is null, and PurchaseConfirm then leaves the currency
    // picture as it was.
    const ObjectLinks* links = ObjectLinks::instance;
    if (!links) return nullptr;
    const int c = Globals::playerStats.selectedChar - 1;
    if (c < 0 || static_cast<size_t>(c) >= links->goldTreasures.size()) return nullptr;
    return links->goldTreasures[static_cast<size_t>(c)];
}

int32_t GoldOfSelectedCount() {
    const PlayerStats& ps = Globals::playerStats;
    const int c = ps.selectedChar - 1;
    return c >= 0 && static_cast<size_t>(c) < ps.gold.size() ? ps.gold[static_cast<size_t>(c)] : 0;
}

}  // namespace

// Character 1 is entry 0. A number outside the stored list reads as unfinished, so a short list
// hides slots instead of failing.
bool ShopManager::FinishedOne(int _character) {
    const auto& f = Globals::playerStats.finishedDungeon;
    const int i = _character - 1;
    return i >= 0 && static_cast<size_t>(i) < f.size() && f[static_cast<size_t>(i)] != 0;
}

// What counts is which character has finished, not how many: with 2 and 4 done but not 3, slots 0,
// 1 and 3 show and slot 2 stays hidden. DrawSale relies on the same characters, so change both
// together.
bool ShopManager::MaterialSlotVisible(size_t _slot) {
    if (_slot == 0) return true;
    if (_slot == 1) return FinishedOne(2);
    if (_slot == 2) return FinishedOne(3);
    return FinishedOne(4);
}

int32_t ShopManager::Gems() {
    const auto& g = Globals::playerStats.gems;
    return g.empty() ? 0 : g[0];
}

// Counting from the old due time keeps the minute of the hour fixed. Due at 12:00 and seen at
// 13:30, one whole hour has passed, so the next is 12:00 + 1 + 3 = 16:00. Drawn early at 10:30,
// floor(-1.5) is -2, which gives 13:00.
eng::DateTime ShopManager::NextRefresh(const eng::DateTime& _next, const eng::DateTime& _now) {
    // Whole hours, rounded down also when the stock is drawn early (a broken stored stock):
    // the next one is then still more than two and at most three hours away.
    const double hours = std::floor((_now - _next) / 3600.0);
    return _next.AddSeconds(hours * 3600.0 + kRefreshSeconds);
}

// The slot lists must be filled first, as they set the sizes here. The stored offer is loaded
// before RegenerateIfDue, which may replace and save it, and Refresh(true) then checks the types.
void ShopManager::Init() {
    PlayerStats& ps = Globals::playerStats;
    ps.shopMaterialsTypes.assign(shopSlotsMaterials.size(), 0);
    ps.shopMaterialsQuantities.assign(shopSlotsMaterials.size(), 0);
    LoadSave::LoadShopOffer();
    RegenerateIfDue();
    Refresh(true);
    SetupCategory(0);
}

bool ShopManager::RegenerateIfDue() {
    PlayerStats& ps = Globals::playerStats;
    const eng::DateTime now = eng::Clock::Now();
    if (now > ps.nextShopRefresh) {
        if (shown())
            GenerateNewItems();
        else
            StartNewPeriod(false);
        return true;
    }
    if (ps.nextShopRefresh - now > kRefreshSeconds) {
        // The next stock lies further ahead than a period: the clock went back.
        eng::Log::Info("shop: next stock %s is more than %d hours after now %s; it comes within %d hours",
                       ps.nextShopRefresh.ToIso8601().c_str(), Globals::hoursForShopRefresh, now.ToIso8601().c_str(),
                       Globals::hoursForShopRefresh);
        // Whole hours back, so the stock keeps its hourly rhythm.
        const double hoursBack = std::ceil((ps.nextShopRefresh - now - kRefreshSeconds) / 3600.0);
        // A stock 7.5 hours ahead is 4.5 beyond the period; rounding up takes off 5 and leaves
        // 2.5, while rounding down would leave 3.5, still too far. Only the time moves: the offer
        // and the watched flags stay, so the result is false.
        ps.nextShopRefresh = ps.nextShopRefresh.AddSeconds(-hoursBack * 3600.0);
        LoadSave::SaveLastShopRefresh(true);
    }
    return false;
}

// Judges by the quantities alone: DrawStock starts them at 9 and StartNewPeriod(false) sets them
// to 0. A list whose length differs from the slots also counts as undrawn.
bool ShopManager::StockDrawn() const {
    const auto& q = Globals::playerStats.shopMaterialsQuantities;
    if (q.size() != shopSlotsMaterials.size()) return false;
    for (int32_t n : q)
        if (n <= 0) return false;
    return true;
}

void ShopManager::Show() {
    RegenerateIfDue();
    // With the menu still closed, the call above leaves a new period's stock undrawn, so it is
    // drawn here. DrawStock is used rather than GenerateNewItems because that would start another
    // period. A shop without material slots draws nothing from the random stream.
    if (!StockDrawn() && !shopSlotsMaterials.empty()) DrawStock();
    Refresh(false);
    if (shopCounter) shopCounter->SetEnabled(true);
    if (shopMenu) shopMenu->Show(0);
}

void ShopManager::Hide() {
    if (shopCounter) shopCounter->SetEnabled(false);
    if (PurchaseConfirmWindow) PurchaseConfirmWindow->Hide();
    if (shopMenu) shopMenu->Hide(0);
}

bool ShopManager::shown() const { return shopMenu && shopMenu->isOpen(); }

void ShopManager::SetupCategory(int _index) {
    if (_index < 0 || static_cast<size_t>(_index) >= Categories.size()) _index = 0;
    category_ = _index;
    for (size_t i = 0; i < CategoryButtons.size(); ++i)
        if (CategoryButtons[i]) CategoryButtons[i]->SetInteractable(static_cast<int>(i) != _index);
    for (size_t i = 0; i < Categories.size(); ++i)
        if (Categories[i]) Categories[i]->SetActive(static_cast<int>(i) == _index);
}

// The sale slot counts from 1, with 0 for no sale, while MaterialSlotVisible counts from 0. The
// limit follows the unbroken run of finished characters 2, 3 and 4, to leave hidden slots out:
// with 2 finished and 3 not, highest is 2. A draw of 0.6 gives no sale at threshold 0.66 but does
// at 0.5 or 0.25.
void ShopManager::DrawSale() {
    PlayerStats& ps = Globals::playerStats;
    const int slots = static_cast<int>(shopSlotsMaterials.size());
    int highest = 1;
    float threshold = 0.66f;
    if (!FinishedOne(2)) {
        highest = 1;
    } else if (!FinishedOne(3)) {
        highest = 2;
    } else if (!FinishedOne(4)) {
        highest = 3;
        threshold = 0.5f;
    } else {
        highest = slots;
        threshold = 0.25f;
    }
    if (highest > slots) highest = slots;
    const float v = eng::Random::value();
    if (highest > 0 && v > threshold) {
        ps.shopSlotInSale = eng::Random::Range(1, highest + 1);
        ps.shopSaleAmount = 10 * eng::Random::Range(1, 5);
    } else {
        ps.shopSlotInSale = 0;
        ps.shopSaleAmount = 0;
    }
}

void ShopManager::GenerateNewItems() {
    DrawStock();
    // Passing true keeps StartNewPeriod from clearing the quantities just drawn.
    StartNewPeriod(true);
}

void ShopManager::DrawStock() {
    PlayerStats& ps = Globals::playerStats;
    const size_t n = shopSlotsMaterials.size();
    ps.shopMaterialsTypes.resize(n, 0);
    ps.shopMaterialsQuantities.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        ShopSlot* slot = shopSlotsMaterials[i];
        // Later slots draw from a higher range: slot 0 calls Range(9, 20) and slot 3 Range(12,
        // 23). The lower bound must stay above 0, which StockDrawn takes for undrawn.
        const int first = static_cast<int>(i) + 9;
        ps.shopMaterialsTypes[i] = slot && slot->PurchasedTreasure ? slot->PurchasedTreasure->index : 0;
        ps.shopMaterialsQuantities[i] = eng::Random::Range(first, first + 11);
    }
    DrawSale();
    // The slots are redrawn once the sale is known, so the sale's price shows at once.
    for (size_t i = 0; i < n; ++i)
        if (ShopSlot* slot = shopSlotsMaterials[i]) slot->Refresh(slot->PurchasedTreasure, ps.shopMaterialsQuantities[i]);
    LoadSave::SaveShopOffer(true);
}

// Without a drawn stock, the old sale and quantities are cleared so that they do not outlast their
// period. In both cases the due time moves on and both watched flags are reset, which lets the
// shop video and the in-game one pay once more.
void ShopManager::StartNewPeriod(bool _stockDrawn) {
    PlayerStats& ps = Globals::playerStats;
    if (!_stockDrawn) {
        // The new period's stock waits, stored as undrawn (no quantities), until the shop opens.
        const size_t n = shopSlotsMaterials.size();
        ps.shopMaterialsTypes.resize(n, 0);
        for (size_t i = 0; i < n; ++i)
            if (ShopSlot* slot = shopSlotsMaterials[i]; slot && slot->PurchasedTreasure)
                ps.shopMaterialsTypes[i] = slot->PurchasedTreasure->index;
        ps.shopMaterialsQuantities.assign(n, 0);
        ps.shopSlotInSale = 0;
        ps.shopSaleAmount = 0;
        LoadSave::SaveShopOffer(true);
    }
    ps.nextShopRefresh = NextRefresh(ps.nextShopRefresh, eng::Clock::Now());
    LoadSave::SaveLastShopRefresh(true);
    ps.watchedAdInShop = false;
    LoadSave::SaveWatchedAdInShop(true);
    ps.watchedAdInGame = false;
    LoadSave::SaveWatchedAdInGame(true);
}

void ShopManager::Refresh(bool _checkForRegenerate) {
    PlayerStats& ps = Globals::playerStats;
    const std::vector<Treasure*> none;
    const std::vector<Treasure*>& materials = TreasureManager::instance ? TreasureManager::instance->materials : none;
    // One unknown type, or a list of the wrong length, discards the whole stock, not just one
    // slot. Without a TreasureManager the list of kinds is empty, so every stored type is unknown.
    // This runs before the loop below so that the slots show the replacement.
    if (_checkForRegenerate) {
        bool unknown = ps.shopMaterialsTypes.size() != shopSlotsMaterials.size();
        for (int32_t type : ps.shopMaterialsTypes)
            if (!TreasureManager::FindTreasureByIndex(materials, type)) unknown = true;
        if (unknown && !shopSlotsMaterials.empty()) {
            eng::Log::Warn("shop: the stored stock names a material the catalogue lacks; a new stock starts");
            if (shown())
                GenerateNewItems();
            else
                StartNewPeriod(false);
        }
    }
    for (size_t i = 0; i < shopSlotsMaterials.size(); ++i) {
        ShopSlot* slot = shopSlotsMaterials[i];
        if (!slot) continue;
        const int32_t type = i < ps.shopMaterialsTypes.size() ? ps.shopMaterialsTypes[i] : 0;
        const int32_t quantity = i < ps.shopMaterialsQuantities.size() ? ps.shopMaterialsQuantities[i] : 0;
        Treasure* kind = TreasureManager::FindTreasureByIndex(materials, type);
        slot->Refresh(kind ? kind : slot->PurchasedTreasure, quantity);
        slot->gameObject()->SetActive(MaterialSlotVisible(i));
    }
    Treasure* gold = GoldOfSelected();
    for (ShopSlot* slot : shopSlotsGold)
        if (slot) slot->Refresh(gold, slot->itemQuantity);
    if (!shopSlotsOther.empty() && shopSlotsOther[0]) shopSlotsOther[0]->Refresh(gold, shopSlotsOther[0]->itemQuantity);
    RefreshGold();
    RefreshGems();
}

bool ShopManager::VideoReady() const {
    return !Globals::playerStats.watchedAdInShop && !adPending_ && AdsManager::instance &&
           AdsManager::instance->IsReady("rewardedVideo");
}

// Besides the balance this sets the state of the video slot, so it has to run after a change of
// watchedAdInShop or adPending_.
void ShopManager::RefreshGold() {
    if (goldAmount) goldAmount->SetText(std::to_string(GoldOfSelectedCount()));
    if (videoAdWatched) videoAdWatched->SetActive(Globals::playerStats.watchedAdInShop);
    if (!shopSlotsOther.empty() && shopSlotsOther[0] && shopSlotsOther[0]->buyButton) {
        eng::Button* b = shopSlotsOther[0]->buyButton;
        b->SetInteractable(VideoReady());
        b->disabledReason = eng::Localisation::Get(Globals::playerStats.watchedAdInShop ? "UI_shop_video_watched"
                                                                                         : "UI_shop_video_not_ready");
    }
}

void ShopManager::RefreshMenu() {
    // The menu's gems and gold, and the hero panel's prices, follow what was bought or paid.
    if (CharacterInfo::instance) CharacterInfo::instance->Refresh();
}

void ShopManager::RefreshGems() {
    if (gemsAmount) gemsAmount->SetText(std::to_string(Gems()));
}

void ShopManager::PurchaseConfirm(ShopSlot* _shopSlot) {
    if (!_shopSlot) return;
    selectedShopSlot = _shopSlot;
    int32_t number = _shopSlot->itemQuantity;
    // The bonus is added for gold just as PurchaseItem pays it: 100 pieces with a bonus of 20 read
    // as 120.
    if (_shopSlot->itemToBuy == ShopItems::gold) number += _shopSlot->bonus;
    if (confirmPurchaseText)
        confirmPurchaseText->SetText(eng::Localisation::Get("UI_purchase_confirm") + "\n<color=#FF0>" + std::to_string(number) +
                                     " " + eng::Localisation::Get("UI_pieces") + "</color>?");
    const ObjectLinks* links = ObjectLinks::instance;
    Treasure* currency = _shopSlot->currency == ShopCurrency::gems ? (links ? links->gemTreasure : nullptr) : GoldOfSelected();
    if (currencyImage && currency) currencyImage->SetSprite(currency->treasureSprite);
    if (confirmPriceText) confirmPriceText->SetText(std::to_string(_shopSlot->WholePrice()));
    if (confirmItemToBuy && _shopSlot->treasure) confirmItemToBuy->SetSprite(_shopSlot->treasure->treasureSprite);
    if (PurchaseConfirmWindow) PurchaseConfirmWindow->Show(_shopSlot);
}

bool ShopManager::PurchaseItem() {
    ShopSlot* slot = selectedShopSlot;
    if (!slot || !slot->treasure) {
        eng::Log::Warn("shop: purchase confirmed with no offer selected; nothing bought");
        if (PurchaseConfirmWindow) PurchaseConfirmWindow->Hide();
        return false;
    }
    const int32_t price = slot->WholePrice();
    const bool paysGems = slot->currency == ShopCurrency::gems;
    // PurchaseConfirm opens the window without testing the balance, so the test is made here. A
    // balance equal to the price is enough: 50 held against 50 asked goes through.
    const int32_t balance = paysGems ? Gems() : GoldOfSelectedCount();
    if (slot->currency != ShopCurrency::videoAd && balance < price) {
        eng::Log::Warn("shop: %d %s asked, %d held; the purchase is refused", price, paysGems ? "gems" : "gold", balance);
        Refresh(false);
        if (PurchaseConfirmWindow) PurchaseConfirmWindow->Hide();
        return false;
    }
    RewardsManager* rm = RewardsManager::instance;
    const ObjectLinks* links = ObjectLinks::instance;
    const Treasure::TreasureType kind = slot->treasure->treasureType;
    if (rm && (kind == Treasure::TreasureType::gold || kind == Treasure::TreasureType::material)) {
        if (kind == Treasure::TreasureType::gold)
            rm->RewardGold(slot->bonus + slot->itemQuantity);
        else
            rm->RewardMaterials(slot->treasure, slot->itemQuantity);
        if (paysGems)
            rm->RewardGems(links ? links->gemTreasure : nullptr, -price);
        else if (slot->currency == ShopCurrency::gold)
            rm->RewardGold(-price);
    }
    // With the selection cleared, a second confirm ends in the first refusal above instead of
    // paying again. Refresh follows the rewards so that it shows the new balances.
    selectedShopSlot = nullptr;
    Refresh(false);
    RefreshMenu();
    if (SoundManager::instance) SoundManager::instance->PlaySoundPickTreasure();
    if (PurchaseConfirmWindow) PurchaseConfirmWindow->Hide();
    return true;
}

void ShopManager::WatchAdInShop() {
    if (!VideoReady()) {
        eng::Log::Info("shop: the video is not offered now; nothing asked");
        return;
    }
    // Must be set before WatchAd, because RewardWithGold reads it to choose which place is paid.
    startedFromShop = true;
    WatchAd();
}

// VideoReady is not asked, since its watched flag belongs to the shop; watchedAdInGame is tested
// when the answer arrives.
void ShopManager::WatchAdInGame() {
    startedFromShop = false;
    WatchAd();
}

void ShopManager::WatchAd() {
    if (!AdsManager::instance) return;
    // Set before the advert is asked for: if the answer came within the call, setting it
    // afterwards would leave it true with the answer already handled. The callback holds this, so
    // the manager must still exist when it runs.
    adPending_ = true;
    RefreshGold();
    AdsManager::instance->WatchAdd([this](AdsManager::ShowResult _result) { RewardWithGold(_result); });
}

void ShopManager::RewardWithGold(AdsManager::ShowResult _result) {
    if (GameManager::instance) GameManager::instance->EnableInput();
    adPending_ = false;
    PlayerStats& ps = Globals::playerStats;
    // Once per stock period in each place, whatever the advert's result: a second answer for
    // the same video finds the period paid.
    const bool already = startedFromShop ? ps.watchedAdInShop : ps.watchedAdInGame;
    if (already) {
        eng::Log::Info("shop: a second answer for a video already paid (result %d); nothing paid",
                       static_cast<int>(_result));
        RefreshGold();
        return;
    }
    int32_t amount = 0;
    if (startedFromShop) {
        amount = Globals::goldWatchAd();
        // The flag is set before Refresh and the payment, so the slot is drawn as watched and a
        // further answer is stopped by the check above.
        ps.watchedAdInShop = true;
        LoadSave::SaveWatchedAdInShop(true);
        Refresh(false);
    } else {
        // An impGoldAmount of 40 pays 40; 0 or less takes the amount from Calculations.
        amount = impGoldAmount > 0 ? impGoldAmount : Calculations::WatchAdInGameGold();
        ps.watchedAdInGame = true;
        LoadSave::SaveWatchedAdInGame(true);
    }
    if (RewardsManager::instance) RewardsManager::instance->RewardGold(amount);
    if (SoundManager::instance) SoundManager::instance->PlaySoundPickGold();
    // The shop's Refresh ran before the gold was added, so the balance is written again.
    RefreshGold();
    if (startedFromShop) RefreshMenu();
}

}  // namespace korvun
