/*
 * Builds the shop window and its purchase confirmation and hands their parts to the ShopManager.
 * BuildShop makes the frame and two tabs with a page each, then fills the pages with cards from
 * BuildSlotCard, which stores a card's pictures, texts and button in its ShopSlot. A card priced
 * in gems passes its slot to PurchaseConfirm, and the confirmation's own button then calls
 * PurchaseItem; the video card goes straight to WatchAdInShop. Item pictures, quantities and
 * prices are created blank here, so the stored pointers are the way to fill them.
 */
#include <string>
#include <vector>

#include "engine/platform/Localisation.h"
#include "engine/scene/Scene.h"
#include "game/core/ObjectLinks.h"
#include "game/economy/PurchaseConfirm.h"
#include "game/economy/ShopCounter.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ShopSlot.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureCatalogue.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/Ui.h"
#include "game/scenes/WindowBuilder.h"
#include "game/anim/FadeScale.h"
#include "game/ui/Palette.h"

namespace korvun {

namespace {

using eng::GameObject;
using eng::Localisation;

// Gold for gems: units and gem price of each offer.
struct GoldOffer {
    int32_t quantity;
    int32_t gems;
};
// Cards follow this order: {200, 10} becomes shop.gold.1, 200 gold for 10 gems. The video card
// takes the cell after the last entry, so a fourth offer would push it to a third row.
constexpr GoldOffer kGoldOffers[] = {{200, 10}, {600, 25}, {1500, 50}};

// Cells lie 160 apart across and 96 down, so cards of this size leave gaps of 10 and 4 canvas
// units.
constexpr float kSlotW = 150, kSlotH = 92;

// A window's pop-in fades its pictures to full colour: a greyed button keeps its own look.
void KeepOwnGreying(MenuWindow* window, eng::Button* button) {
    // A window without a fade script has no list to edit. The erase removes the button's picture
    // only if it is already listed; one added to the list later would be faded again.
    if (!window->fadeScaleScript || !button) return;
    std::erase(window->fadeScaleScript->fadedImages, button->targetGraphic);
}

// One offer's card: picture, quantity, badge and a buy button holding the price.
void BuildSlotCard(GameObject* card, ShopSlot* slot, const std::string& buttonId, eng::Vec2 c, const std::string& currencySprite,
                   std::function<void()> onBuy) {
    // Centres are canvas positions, not offsets from the parent, so each child below adds c
    // itself.
    ui::Place(card, {.centre = c, .size = {kSlotW, kSlotH}});
    ui::Fill(card, "Back", {.centre = c, .size = {kSlotW - 4, kSlotH - 4}, .color = palette::black.WithAlpha(0.28f)});
    slot->itemImage = ui::Picture(card, "Item", {.centre = {c.x - 44, c.y - 14}, .size = {44, 44}});
    slot->itemImage->preserveAspect = true;
    slot->quantityText = ui::Label(card, "Quantity", {.centre = {c.x + 18, c.y - 22}, .size = {80, 22}, .fontSize = 17,
                                                      .color = palette::lightText, .bold = true});
    slot->bonusText = ui::Label(card, "Badge", {.centre = {c.x + 18, c.y + 0}, .size = {90, 26}, .fontSize = 13,
                                                .color = palette::rewardText, .bold = true});
    // The badge starts hidden; its whole object is switched off, so showing it takes SetActive,
    // not just a text.
    slot->bonusText->gameObject()->SetActive(false);
    slot->buyButton = ui::MakeButton(card, buttonId, {.centre = {c.x, c.y + 28}, .size = {120, 32}, .style = "gold", .fontSize = 14},
                                     std::move(onBuy));
    // An empty sprite name leaves the currency picture out; the price label is made either way.
    if (!currencySprite.empty())
        ui::Picture(slot->buyButton->gameObject(), "Currency", {.centre = {c.x - 36, c.y + 27}, .size = {18, 18}, .sprite = currencySprite});
    slot->priceText = ui::Label(slot->buyButton->gameObject(), "Price",
                                {.centre = {c.x + 8, c.y + 27}, .size = {80, 24}, .fontSize = 15, .color = palette::white, .bold = true});
}

// Fills the shop's confirm fields with blank widgets, so one window serves whichever slot is being
// bought. Both pointers are captured by the button callbacks and must outlive the window.
void BuildConfirm(GameObject* root, ShopManager* shop, PurchaseConfirm* confirm) {
    MenuWindow* window = ui::MakeWindow(root, "purchaseConfirm", {.size = {290, 300}, .tween = MenuWindow::TweenType::fadeScale},
                                        {.onClose = [confirm] { confirm->Hide(); }});
    GameObject* panel = window->content;
    shop->confirmItemToBuy = ui::Picture(panel, "Item", {.centre = {180, 240}, .size = {70, 70}});
    shop->confirmItemToBuy->preserveAspect = true;
    shop->confirmPurchaseText = ui::Label(panel, "Question", {.centre = {180, 310}, .size = {250, 50}, .fontSize = 16,
                                                              .color = palette::lightText, .bold = true});
    shop->currencyImage = ui::Picture(panel, "Currency", {.centre = {150, 352}, .size = {24, 24}});
    shop->currencyImage->preserveAspect = true;
    shop->confirmPriceText = ui::Label(panel, "Price", {.centre = {196, 352}, .size = {80, 26}, .fontSize = 20,
                                                        .color = palette::rewardText, .bold = true, .align = eng::HAlign::Left});
    // The button carries no slot: PurchaseItem has to know the item from the earlier
    // PurchaseConfirm(slot) call.
    ui::MakeButton(panel, "confirm.buy", {.centre = {180, 408}, .size = {150, 44}, .text = Localisation::Get("UI_shop_buy"), .style = "gold"},
                   [shop] { shop->PurchaseItem(); });
    ui::FadeWithPanel(window);
    // Links the controller to its window; the close callback above reaches the window only through
    // confirm.
    confirm->menuWindow = window;
}

}  // namespace

// Needs parts.scene; parts.links and parts.areas may be null, which costs the gem's own sprite,
// the video card or the material cards but still gives a working frame.
void BuildShop(GameSceneParts& parts) {
    ShopManager* shop = ShopManager::instance;
    if (!shop) return;
    GameObject* root = parts.scene->CreateRoot("Shop");
    // Over the dungeon display (10) and under the story window (26) and the tutorial (40).
    root->sortOrder = 12;
    root->SetSize({eng::kCanvasWidth, eng::kCanvasHeight});
    MenuWindow* window = ui::MakeWindow(root, "shop", {.size = {344, 560}, .tween = MenuWindow::TweenType::fadeScale, .centre = {180, 336}},
                                        {.onClose = [shop] { shop->Hide(); }});
    GameObject* panel = window->content;
    ui::Label(panel, "Title", {.centre = {180, 82}, .size = {240, 30}, .text = Localisation::Get("UI_menu_shop"), .fontSize = 22,
                               .color = palette::title, .bold = true});
    // The gem picture comes from the linked treasure so that it matches the item; the fixed sprite
    // stands in when there is no link. The same name is reused on the cards priced in gems.
    const Treasure* gem = parts.links ? parts.links->gemTreasure : nullptr;
    const std::string gemSprite = gem ? gem->treasureSprite.name : std::string("art:gem-stone");
    ui::Picture(panel, "GemsIcon", {.centre = {46, 116}, .size = {20, 20}, .sprite = gemSprite});
    shop->gemsAmount = ui::Label(panel, "Gems", {.centre = {102, 116}, .size = {80, 22}, .fontSize = 16, .color = palette::lightText,
                                                 .bold = true, .align = eng::HAlign::Left});
    ui::Picture(panel, "GoldIcon", {.centre = {196, 116}, .size = {20, 20}, .sprite = "art:coin"});
    shop->goldAmount = ui::Label(panel, "Gold", {.centre = {256, 116}, .size = {90, 22}, .fontSize = 16, .color = palette::lightText,
                                                 .bold = true, .align = eng::HAlign::Left});

    const char* tabs[] = {"UI_shop_tab_materials", "UI_shop_tab_gold"};
    for (int i = 0; i < 2; ++i) {
        // Ids count from 1 but categories from 0: shop.tab.1 calls SetupCategory(0). The tabs are
        // centred at x 110 and 250, which leaves 10 between them.
        eng::Button* tab = ui::MakeButton(panel, "shop.tab." + std::to_string(i + 1),
                                          {.centre = {110 + 140 * static_cast<float>(i), 150}, .size = {130, 34},
                                           .text = Localisation::Get(tabs[i]), .style = "blue", .fontSize = 15},
                                          [shop, i] { shop->SetupCategory(i); });
        // Button and page are pushed together so that the same index finds both. Categories[0] and
        // Categories[1] are read below, so the lists must be empty before this loop.
        shop->CategoryButtons.push_back(tab);
        shop->Categories.push_back(ui::Node(panel, std::string("Page") + std::to_string(i + 1), {.centre = {180, 380}, .size = {330, 420}}));
    }

    ui::Label(panel, "Next", {.centre = {118, 184}, .size = {150, 20}, .text = Localisation::Get("UI_shop_next"), .fontSize = 13,
                              .color = palette::noteText, .align = eng::HAlign::Right});
    GameObject* counterNode = ui::Node(panel, "Counter", {.centre = {252, 184}, .size = {100, 22}});
    shop->shopCounter = counterNode->AddComponent<ShopCounter>();
    shop->shopCounter->counterText = ui::Label(counterNode, "CountDown", {.centre = {252, 184}, .size = {100, 22}, .fontSize = 17,
                                                                          .color = palette::white, .bold = true, .align = eng::HAlign::Left});
    // Only the counter component is switched off; its label is a separate component and stays as
    // it is.
    shop->shopCounter->SetEnabled(false);

    // Materials: one slot per kind, two to a row.
    GameObject* materialsPage = shop->Categories[0];
    const TreasureCatalogue* treasures = parts.areas ? parts.areas->treasures : nullptr;
    // A named empty list, because materials is a reference and needs something that lives as long
    // as it does. With no catalogue the loop below makes no cards.
    const std::vector<Treasure*> none;
    const std::vector<Treasure*>& materials = treasures ? treasures->materials : none;
    for (size_t i = 0; i < materials.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        ShopSlot* slot = materialsPage->AddChild("Material" + n)->AddComponent<ShopSlot>();
        slot->PurchasedTreasure = materials[i];
        // Counts from 1, like the button ids, while materials[i] counts from 0.
        slot->index = static_cast<int32_t>(i + 1);
        slot->itemToBuy = ShopItems::treasure;
        slot->currency = ShopCurrency::gems;
        // The remainder picks the column and the whole quotient the row: i = 0 gives (100, 250), i
        // = 1 gives (260, 250) and i = 2 starts the next row at (100, 346).
        const eng::Vec2 c{100 + 160 * static_cast<float>(i % 2), 250 + 96 * static_cast<float>(i / 2)};
        BuildSlotCard(slot->gameObject(), slot, "shop.material." + n, c, gemSprite, [shop, slot] { shop->PurchaseConfirm(slot); });
        shop->shopSlotsMaterials.push_back(slot);
    }

    // Gold: offers for gems, then the video.
    GameObject* goldPage = shop->Categories[1];
    // Counts the cells used on the gold page and runs on past the loop, so the video card finds
    // the next free one.
    int g = 0;
    for (const GoldOffer& offer : kGoldOffers) {
        const std::string n = std::to_string(g + 1);
        ShopSlot* slot = goldPage->AddChild("Gold" + n)->AddComponent<ShopSlot>();
        slot->itemToBuy = ShopItems::gold;
        slot->currency = ShopCurrency::gems;
        slot->itemQuantity = offer.quantity;
        slot->price = static_cast<float>(offer.gems);
        slot->addBonus = true;
        const eng::Vec2 c{100 + 160 * static_cast<float>(g % 2), 250 + 96 * static_cast<float>(g / 2)};
        BuildSlotCard(slot->gameObject(), slot, "shop.gold." + n, c, gemSprite, [shop, slot] { shop->PurchaseConfirm(slot); });
        shop->shopSlotsGold.push_back(slot);
        ++g;
    }
    // The video slot is the scene's gold offer that the video's amount is read from.
    ShopSlot* video = parts.links && !parts.links->goldOffers.empty() ? parts.links->goldOffers[0] : nullptr;
    // This slot already exists in the scene's links, so its quantity is left as it came. Without
    // it the page has no video card, and videoAdWatched and shopSlotsOther are not touched here.
    if (video) {
        // The card is a new object that does not hold the slot component, unlike the other cards,
        // so it is passed to BuildSlotCard separately.
        GameObject* card = goldPage->AddChild("Video");
        // After three gold offers g is 3, which gives (260, 346), right of the third offer.
        const eng::Vec2 c{100 + 160 * static_cast<float>(g % 2), 250 + 96 * static_cast<float>(g / 2)};
        BuildSlotCard(card, video, "shop.video", c, "", [shop] { shop->WatchAdInShop(); });
        video->itemToBuy = ShopItems::gold;
        video->currency = ShopCurrency::videoAd;
        video->addBonus = true;
        // The object is stored rather than the picture, so the mark is shown and hidden as a
        // whole; it starts hidden.
        shop->videoAdWatched = ui::Picture(card, "Watched", {.centre = {c.x + 56, c.y - 30}, .size = {24, 24}, .sprite = "art:crown"})->gameObject();
        shop->videoAdWatched->SetActive(false);
        shop->shopSlotsOther.push_back(video);
    }
    // Comes after all tabs and cards are built and before KeepOwnGreying, which can only take out
    // pictures that are already in the fade list.
    ui::FadeWithPanel(window);
    for (eng::Button* tab : shop->CategoryButtons) KeepOwnGreying(window, tab);
    for (const auto* slots : {&shop->shopSlotsMaterials, &shop->shopSlotsGold, &shop->shopSlotsOther})
        for (ShopSlot* slot : *slots) KeepOwnGreying(window, slot->buyButton);
    shop->shopMenu = window;

    // Shares the shop's root and is built after the shop's window, so the question lies over the
    // cards.
    shop->PurchaseConfirmWindow = root->AddComponent<PurchaseConfirm>();
    BuildConfirm(root, shop, shop->PurchaseConfirmWindow);
}

}  // namespace korvun
