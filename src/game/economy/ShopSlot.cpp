/*
 * Fills one shop offer on screen and decides whether the player can buy it now. Refresh drives
 * everything: it takes the kind and quantity, works out a material's price or a gold offer's
 * bonus, then asks Affordable for the state of the button and the price colour. Affordable and the
 * price label both read the price field through WholePrice, so a material's price must be set
 * before either is used. A gold offer keeps the price and quantity already set on the slot.
 */
#include "game/economy/ShopSlot.h"

#include <string>

#include "engine/gfx/Button.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/scene/GameObject.h"
#include "game/core/Globals.h"
#include "game/economy/ShopManager.h"
#include "game/economy/Treasure.h"
#include "game/online/AdsManager.h"
#include "game/ui/Palette.h"

namespace korvun {

int32_t ShopSlot::MaterialPrice(int32_t _quantity, int32_t _unitPrice, int32_t _percentOff) {
    // A percentage outside 0 to 100 is pulled to the nearer end, so a discount can neither raise
    // the price nor turn it negative.
    if (_percentOff < 0) _percentOff = 0;
    if (_percentOff > 100) _percentOff = 100;
    // Whole numbers throughout: 13 units of 10 at 30 per cent off are 91, not 90.99.
    return static_cast<int32_t>(static_cast<int64_t>(_quantity) * _unitPrice * (100 - _percentOff) / 100);
}

bool ShopSlot::OnSale() const {
    const PlayerStats& ps = Globals::playerStats;
    // Index 0 is ruled out first, or a slot without a number would match a shopSlotInSale of 0.
    // The treasure must be stored before this is asked, as Refresh does.
    return itemToBuy == ShopItems::treasure && index != 0 && index == ps.shopSlotInSale && ps.shopSaleAmount > 0 &&
           treasure && treasure->treasureType == Treasure::TreasureType::material;
}

bool ShopSlot::Affordable() const {
    const PlayerStats& ps = Globals::playerStats;
    switch (currency) {
        case ShopCurrency::gems: return ShopManager::Gems() >= WholePrice();
        case ShopCurrency::gold: {
            const int c = ps.selectedChar - 1;
            // Heroes count from 1 and the gold list from 0; a hero outside the list counts as
            // having no gold.
            const int32_t gold = c >= 0 && static_cast<size_t>(c) < ps.gold.size() ? ps.gold[static_cast<size_t>(c)] : 0;
            return gold >= WholePrice();
        }
        // Only a loaded video matters here; the price is not looked at.
        case ShopCurrency::videoAd: return AdsManager::instance && AdsManager::instance->IsReady("rewardedVideo");
    }
    return false;
}

void ShopSlot::Refresh(Treasure* _treasureToBuy, int32_t _quantityToBuy) {
    const PlayerStats& ps = Globals::playerStats;
    bonus = 0;
    // The same label carries the gold bonus and the sale percentage, so the last offer's text is
    // cleared before either is written.
    if (bonusText) {
        bonusText->SetText("");
        bonusText->gameObject()->SetActive(false);
    }
    treasure = _treasureToBuy;
    if (itemImage && treasure) itemImage->SetSprite(treasure->treasureSprite);
    if (itemToBuy == ShopItems::gold) {
        if (currency == ShopCurrency::videoAd) {
            if (priceText) priceText->SetText(eng::Localisation::Get("UI_watch_ad"));
        } else if (priceText) {
            priceText->SetText(std::to_string(WholePrice()));
        }
        if (addBonus) {
            const int c = ps.selectedChar - 1;
            const int32_t finished =
                c >= 0 && static_cast<size_t>(c) < ps.finishedDungeon.size() ? ps.finishedDungeon[static_cast<size_t>(c)] : 0;
            // An offer of 500 after 3 finished dungeons gives 500 * 3 * 10 / 100 = 150, shown as
            // "+150". The quantity label still shows 500.
            bonus = GoldBonus(itemQuantity, finished);
            if (bonus > 0 && bonusText) {
                std::string text = std::to_string(bonus);
                text.insert(0, 1, '+');
                text += '\n';
                text += eng::Localisation::Get("UI_bonus");
                bonusText->SetText(text);
                bonusText->SetColor(palette::rewardText);
                bonusText->gameObject()->SetActive(true);
            }
        }
        if (quantityText) quantityText->SetText(std::to_string(itemQuantity));
    } else {
        itemQuantity = _quantityToBuy;
        const int32_t unit = treasure ? treasure->price : 0;
        // 12 units at 10 with 25 per cent off cost 90. Without a treasure the unit price and so
        // the total are 0.
        price = static_cast<float>(MaterialPrice(itemQuantity, unit, OnSale() ? ps.shopSaleAmount : 0));
        if (OnSale() && bonusText) {
            std::string text = std::to_string(ps.shopSaleAmount);
            text.insert(0, 1, '-');
            text += " %";
            bonusText->SetText(text);
            bonusText->gameObject()->SetActive(true);
        }
        if (priceText) priceText->SetText(std::to_string(WholePrice()));
        if (quantityText) quantityText->SetText(std::to_string(itemQuantity));
    }
    const bool can = Affordable();
    // A video offer stays white while no video is ready; only its button goes off.
    if (priceText) priceText->SetColor(can || currency == ShopCurrency::videoAd ? palette::white : eng::Color{0.6f, 0.6f, 0.6f, 1});
    if (buyButton) {
        buyButton->SetInteractable(can);
        if (currency != ShopCurrency::videoAd)
            buyButton->disabledReason = eng::Localisation::Get(currency == ShopCurrency::gems ? "UI_shop_no_gems" : "UI_shop_no_gold");
    }
}

}  // namespace korvun
