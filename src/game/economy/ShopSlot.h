#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace korvun {

struct Treasure;

// What a shop slot sells and what it costs.
enum class ShopItems { gold = 0, treasure = 1 };
enum class ShopCurrency { gold = 0, videoAd = 2, gems = 3 };

// One offer of the shop; the gold offers' first slot pays for a rewarded video.
class ShopSlot : public eng::Component {
public:
    Treasure* PurchasedTreasure = nullptr;  // a material slot's fixed kind
    int32_t index = 0;                      // among the material slots, from 1
    ShopItems itemToBuy = ShopItems::gold;
    ShopCurrency currency = ShopCurrency::gems;
    int32_t itemQuantity = 0;
    float price = 0;
    bool addBonus = false;
    int32_t bonus = 0;
    Treasure* treasure = nullptr;  // what a purchase delivers

    eng::Image* itemImage = nullptr;
    eng::Text* quantityText = nullptr;
    eng::Text* priceText = nullptr;
    eng::Text* bonusText = nullptr;
    eng::Button* buyButton = nullptr;

    // Redraws the offer for this kind and quantity, and whether it can be bought now.
    void Refresh(Treasure* _treasureToBuy, int32_t _quantityToBuy);
    // The price the buyer pays, in whole units.
    int32_t WholePrice() const { return static_cast<int32_t>(price); }
    bool OnSale() const;
    bool Affordable() const;

    // A material's gem price: units times the unit price, less the per cent off, rounded down.
    static int32_t MaterialPrice(int32_t _quantity, int32_t _unitPrice, int32_t _percentOff);
    // Extra gold of a gold offer: ten per cent more per finished dungeon.
    static int32_t GoldBonus(int32_t _quantity, int32_t _finishedDungeons) {
        return _quantity * _finishedDungeons * 10 / 100;
    }
};

}  // namespace korvun
