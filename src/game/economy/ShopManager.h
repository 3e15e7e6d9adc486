#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "game/core/SingleInstance.h"
#include "game/online/AdsManager.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class MenuWindow;
class PurchaseConfirm;
class ShopCounter;
class ShopSlot;

// The shop: a material stock drawn anew every three hours, a sale on at most one slot the
// player can see, gold for gems and a rewarded video once per stock period.
class ShopManager : public eng::Component, public SingleInstance<ShopManager> {
public:
    MenuWindow* shopMenu = nullptr;
    std::vector<ShopSlot*> shopSlotsMaterials;
    std::vector<ShopSlot*> shopSlotsGold;
    std::vector<ShopSlot*> shopSlotsOther;  // the first is the video slot
    eng::Text* goldAmount = nullptr;
    eng::Text* gemsAmount = nullptr;
    ShopCounter* shopCounter = nullptr;
    eng::GameObject* videoAdWatched = nullptr;
    std::vector<eng::Button*> CategoryButtons;
    std::vector<eng::GameObject*> Categories;
    korvun::PurchaseConfirm* PurchaseConfirmWindow = nullptr;
    eng::Image* confirmItemToBuy = nullptr;
    eng::Image* currencyImage = nullptr;
    eng::Text* confirmPurchaseText = nullptr;
    eng::Text* confirmPriceText = nullptr;
    ShopSlot* selectedShopSlot = nullptr;
    bool startedFromShop = false;
    // Gold an imp of the dungeon pays for its video; unset, the dungeon's own amount.
    int32_t impGoldAmount = 0;

    void Init();
    // Bound to the main menu's shop button.
    void Show();
    void Hide();
    bool shown() const;
    void SetupCategory(int _index);
    int category() const { return category_; }
    // Draws a new stock and starts its period.
    void GenerateNewItems();
    // Starts a new period when its time has come, drawing its stock at once only while the shop
    // is shown (else when it next opens); a clock set back brings the next one within three
    // hours instead of freezing the stock. True when a new period began.
    bool RegenerateIfDue();
    void Refresh(bool _checkForRegenerate);
    void RefreshGold();
    void RefreshGems();
    void PurchaseConfirm(ShopSlot* _shopSlot);
    // The confirmed purchase; refused, with a log line, when the balance does not cover it.
    bool PurchaseItem();
    void WatchAdInShop();
    void WatchAdInGame();
    void WatchAd();
    void RewardWithGold(AdsManager::ShowResult _result);

    // Whether the shop video can be watched now.
    bool VideoReady() const;
    // Whether a material slot (from 0) is shown to this player.
    static bool MaterialSlotVisible(size_t _slot);
    // Whether character 1..4 has finished a dungeon.
    static bool FinishedOne(int _character);
    // The next stock after `_next` as seen at `_now`: whole hours elapsed plus three.
    static eng::DateTime NextRefresh(const eng::DateTime& _next, const eng::DateTime& _now);
    // The gem currency: the count of the first gem kind.
    static int32_t Gems();

    // Whether the stored stock has been drawn (an undrawn one waits for the shop to open).
    bool StockDrawn() const;

private:
    void DrawStock();
    void StartNewPeriod(bool _stockDrawn);
    void DrawSale();
    void RefreshMenu();
    int category_ = 0;
    bool adPending_ = false;     // a video was asked for and has not called back yet
};

}  // namespace korvun
