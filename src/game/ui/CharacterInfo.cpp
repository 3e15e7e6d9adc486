#include "game/ui/CharacterInfo.h"

#include <algorithm>

#include "engine/gfx/Button.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/audio/SoundManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/economy/RewardsManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MainMenu.h"

namespace korvun {

namespace {
int32_t EntryOf(const std::vector<int32_t>& v, int32_t hero) {
    return hero >= 1 && static_cast<size_t>(hero) <= v.size() ? v[static_cast<size_t>(hero - 1)] : 0;
}
int32_t Gems() { return Globals::playerStats.gems.empty() ? 0 : Globals::playerStats.gems[0]; }
}  // namespace

int32_t CharacterInfo::Hero() { return std::clamp(Globals::playerStats.selectedChar, 1, Globals::NumberOfCharacters); }

bool CharacterInfo::Unlocked(int32_t _hero) { return EntryOf(Globals::playerStats.unlockedCharacter, _hero) == 1; }

int32_t CharacterInfo::Price() { return Calculations::CharacterUpgradePrice(EntryOf(Globals::playerStats.level, Hero())); }

bool CharacterInfo::CanUpgrade() { return Unlocked(Hero()) && EntryOf(Globals::playerStats.gold, Hero()) >= Price(); }

bool CharacterInfo::CanUnlock() const {
    const int32_t hero = Hero();
    if (Unlocked(hero)) return false;
    const HeroPrice& price = unlockPrices[static_cast<size_t>(hero - 1)];
    switch (price.currency) {
        case Currency::gems: return Gems() >= price.amount;
        case Currency::gold: return EntryOf(Globals::playerStats.gold, hero) >= price.amount;
        case Currency::none: return false;  // unlocked by his dungeon only
    }
    return false;
}

const LocationDef* CharacterInfo::UnlockedBy(int32_t _hero) {
    if (!MainMenu::instance) return nullptr;
    for (const MenuArea& area : MainMenu::instance->menuAreas)
        if (area.area)
            for (const LocationDef& def : area.area->LocationDefinitions)
                if (def.UnlockCharacter == _hero) return &def;
    return nullptr;
}

bool CharacterInfo::Upgrade() {
    if (!CanUpgrade()) {
        eng::Log::Warn("hero: level %d of hero %d costs %d gold; not bought", EntryOf(Globals::playerStats.level, Hero()) + 1,
                       Hero(), Price());
        return false;
    }
    if (RewardsManager::instance) RewardsManager::instance->RewardGold(-Price());
    if (Player::instance) Player::instance->IncreaseLevel(false, 1);
    if (SoundManager::instance) SoundManager::instance->PlaySoundUpgrade();
    Refresh();
    return true;
}

bool CharacterInfo::ChangeCgaracter(int32_t _playerIndex) {
    if (_playerIndex < 1 || _playerIndex > Globals::NumberOfCharacters) return false;
    Globals::playerStats.selectedChar = _playerIndex;
    LoadSave::SaveSelectedCharacter(true);
    if (MainMenu::instance && static_cast<size_t>(_playerIndex) <= MainMenu::instance->menuAreas.size())
        Globals::actualMenuArea = &MainMenu::instance->menuAreas[static_cast<size_t>(_playerIndex - 1)];
    if (Player::instance) Player::instance->RefreshCharacters(false);
    Refresh();
    return true;
}

void CharacterInfo::NextHero(int _step) {
    const int n = Globals::NumberOfCharacters;
    ChangeCgaracter(((Hero() - 1 + _step) % n + n) % n + 1);
}

bool CharacterInfo::UnlockCharacter() {
    const int32_t hero = Hero();
    if (!CanUnlock()) {
        eng::Log::Warn("hero: hero %d is unlocked already or his price is not covered; nothing unlocked", hero);
        return false;
    }
    const HeroPrice& price = unlockPrices[static_cast<size_t>(hero - 1)];
    // The price is paid before the hero is saved as unlocked.
    if (price.currency == Currency::gems) {
        if (RewardsManager::instance)
            RewardsManager::instance->RewardGems(ObjectLinks::instance ? ObjectLinks::instance->gemTreasure : nullptr, -price.amount);
    } else if (RewardsManager::instance) {
        RewardsManager::instance->RewardGold(-price.amount);
    }
    Globals::playerStats.unlockedCharacter[static_cast<size_t>(hero - 1)] = 1;
    LoadSave::SaveUnlockedCharacter(hero, true);
    if (SoundManager::instance) SoundManager::instance->PlaySoundUpgrade();
    Refresh();
    return true;
}

void CharacterInfo::Refresh() {
    const int32_t hero = Hero();
    const bool unlocked = Unlocked(hero);
    if (MainMenu* menu = MainMenu::instance) {
        menu->Refresh();
        // A locked hero can be looked at, not played.
        if (eng::Button* play = menu->playButton ? menu->playButton->GetComponent<eng::Button>() : nullptr)
            play->SetInteractable(unlocked);
    }
    if (upgradeButton) {
        upgradeButton->gameObject()->SetActive(unlocked);
        upgradeButton->SetInteractable(CanUpgrade());
    }
    if (lockedShade) lockedShade->SetActive(!unlocked);
    if (priceText) priceText->SetText(Helpers::NumberToString(Price()));
    if (unlockButton) {
        unlockButton->gameObject()->SetActive(!unlocked);
        unlockButton->SetInteractable(CanUnlock());
    }
    if (lockedText) {
        lockedText->gameObject()->SetActive(!unlocked);
        std::string text;
        if (const LocationDef* def = UnlockedBy(hero))
            text = eng::Localisation::Get("UI_hero_unlocked_by") + " " + eng::Localisation::Get(def->name);
        const HeroPrice& price = unlockPrices[static_cast<size_t>(hero - 1)];
        if (price.currency != Currency::none)
            text += (text.empty() ? "" : "\n") + eng::Localisation::Get("UI_hero_unlock_price") + " " +
                    Helpers::NumberToString(price.amount) + " " +
                    eng::Localisation::Get(price.currency == Currency::gems ? "UI_gems" : "UI_gold");
        lockedText->SetText(text);
    }
}

}  // namespace korvun
