#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/Graphic.h"
#include "engine/scene/Component.h"
#include "game/core/Globals.h"
#include "game/core/SingleInstance.h"
#include "game/economy/Currency.h"
#include "game/economy/InventoryManager.h"
#include "game/ui/PlayerMenuSlot.h"

namespace eng {
class Button;
class CanvasGroup;
class CharacterBody;
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace korvun {

class Tutorial;
struct LocationDef;

// What a locked hero costs to unlock.
struct HeroPrice {
    Currency currency = Currency::none;
    int32_t amount = 0;
};

// The hero panel of the main menu: the selected hero standing in what he wears, his equipment
// and artefact slots, level, strength and hit points, the price of the next level and buying
// it, the hero choices, and unlocking a locked hero.
class ParticleController;

class CharacterInfo : public eng::Component, public SingleInstance<CharacterInfo> {
public:
    static constexpr size_t kEquipmentSlots = 4;  // weapon, shield, helmet, armour
    static constexpr size_t kArtefactSlots = 4;

    void Show();
    void Hide() { shown = false; }
    void Refresh();
    void RefreshValuables();
    void RefreahArtefacts();

    static int32_t Hero();  // selected hero, 1 to 4
    static bool Unlocked(int32_t _hero);
    // Gold for the selected hero's next level.
    static int32_t Price();
    // Unlocked and his gold reaches the price.
    static bool CanUpgrade();
    // What hero _hero costs to unlock, from his area's data; none when only a dungeon frees him.
    static HeroPrice UnlockPrice(int32_t _hero);
    bool CanUnlock() const;
    // The strength the selected hero's weapon adds.
    static int32_t WeaponBonus();

    // Buys one level for gold; refused (with a log line) when not affordable.
    bool Upgrade();
    // The burst over the hero and the upgrade sound, for a level bought or a hero freed.
    void PlayUpgradeEffect();
    // Selects hero 1 to 4; any other index changes nothing.
    bool ChangeCgaracter(int32_t _playerIndex);
    // The next or previous hero, every one can be looked at, locked or not.
    void NextHero(int _step);
    // Unlocks the selected hero for his price, which must be covered; taken, then saved.
    bool UnlockCharacter();
    // The dungeon whose end unlocks hero _hero, or null; _area gets the hero whose list holds it.
    static const LocationDef* UnlockedBy(int32_t _hero, int32_t* _area = nullptr);
    // The equipment slots in the order weapon, shield, helmet, armour.
    std::array<InventorySlot*, kEquipmentSlots> EquipmentSlots() {
        return {&weaponSlot, &shieldSlot, &helmetSlot, &armorSlot};
    }

    korvun::Tutorial* Tutorial = nullptr;
    std::array<PlayerMenuSlot, Globals::NumberOfCharacters> PlayerMenuSlots{};
    // The slots are displays: they hold what the view draws and open the detail when tapped.
    InventorySlot weaponSlot, shieldSlot, helmetSlot, armorSlot;
    std::array<InventorySlot, kArtefactSlots> artefactSlots{};
    // The objects on screen the hints point at: slots in the order above, then the hero choices.
    std::array<eng::GameObject*, kEquipmentSlots> equipmentSlotObjects{};
    std::array<eng::GameObject*, kArtefactSlots> artefactSlotObjects{};

    eng::GameObject* root = nullptr;          // the panel's objects, on the main menu
    eng::CharacterBody* character = nullptr;  // the hero standing in the menu
    struct HeroLook {
        eng::Sprite body, weapon;
    };
    std::vector<HeroLook> heroLooks;     // per hero
    std::vector<std::string> heroNames;  // localisation key per hero
    eng::Text* nameText = nullptr;
    eng::Text* areaText = nullptr;
    eng::Text* levelText = nullptr;
    eng::Text* strengthText = nullptr;
    eng::Text* hpText = nullptr;
    eng::Text* priceText = nullptr;
    eng::Image* priceCurrency = nullptr;
    eng::Text* reasonText = nullptr;          // why the level cannot be bought, under the price
    eng::GameObject* UpgradeWarning = nullptr;  // the badge on the upgrade button
    eng::Text* lockedText = nullptr;          // what unlocks a locked hero
    eng::GameObject* lockedShade = nullptr;   // the lock over a locked hero
    eng::CanvasGroup* figureGroup = nullptr;  // fades a locked hero's figure
    eng::Button* upgradeButton = nullptr;
    ParticleController* upgradePS = nullptr;
    eng::Button* goButton = nullptr;
    eng::Button* unlockButton = nullptr;
    eng::Text* unlockPriceText = nullptr;
    eng::Image* unlockCurrencyImage = nullptr;
    eng::Sprite goldPicture{"art:coin"}, gemsPicture{"art:gem-stone"};
    // Called after each refresh, so the view can redraw the slots.
    std::function<void()> changed;
    bool shown = false;

private:
    // Draws one equipment slot from the item index the hero wears in it (0: none).
    void RefreshLabel(InventorySlot& _slot, int32_t _equippedIndex, eng::GameObject* _pivot);
    void RefreshFigure();
    void RefreshLocked();
    bool hintAsked_ = false;  // a freed hero's hint was asked in this refresh
};

}  // namespace korvun
