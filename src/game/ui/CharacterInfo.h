#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/Globals.h"
#include "game/core/SingleInstance.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

namespace korvun {

// What a locked hero costs to unlock.
enum class Currency { none = 0, gold = 1, gems = 2 };
struct HeroPrice {
    Currency currency = Currency::none;
    int32_t amount = 0;
};

// The hero panel of the main menu: the selected hero's level, strength, the price of the next
// level, buying it, switching heroes, and unlocking a locked one.
class CharacterInfo : public eng::Component, public SingleInstance<CharacterInfo> {
public:
    void Show() { shown = true; Refresh(); }
    void Hide() { shown = false; }
    void Refresh();

    static int32_t Hero();  // selected hero, 1 to 4
    static bool Unlocked(int32_t _hero);
    // Gold for the selected hero's next level.
    static int32_t Price();
    // Unlocked and his gold reaches the price.
    static bool CanUpgrade();
    bool CanUnlock() const;

    // Buys one level for gold; refused (with a log line) when not affordable.
    bool Upgrade();
    // Selects hero 1 to 4; any other index changes nothing.
    bool ChangeCgaracter(int32_t _playerIndex);
    // The next or previous hero, every one can be looked at, locked or not.
    void NextHero(int _step);
    // Unlocks the selected hero for his price, which must be covered; taken, then saved.
    bool UnlockCharacter();
    // The dungeon whose end unlocks hero _hero, or null.
    static const struct LocationDef* UnlockedBy(int32_t _hero);

    std::array<HeroPrice, Globals::NumberOfCharacters> unlockPrices{
        {{Currency::none, 0}, {Currency::gems, 40}, {Currency::gems, 80}, {Currency::gems, 120}}};
    eng::Text* priceText = nullptr;
    eng::Text* lockedText = nullptr;  // what unlocks a locked hero, and his price
    eng::GameObject* lockedShade = nullptr;  // dims a locked hero's figure
    eng::Button* upgradeButton = nullptr;
    eng::Button* unlockButton = nullptr;
    bool shown = false;
};

}  // namespace korvun
