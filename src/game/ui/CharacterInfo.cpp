/*
 * Shows the selected hero and sells his levels and his unlocking. The state lives in
 * Globals::playerStats: Upgrade, ChangeCgaracter and UnlockCharacter check first, change the
 * shared state, and then call Refresh, which redraws the panel from it. Refresh in turn runs the
 * smaller refreshes for figure, equipment, artefacts, price and lock. Heroes are numbered from 1
 * while the vectors start at 0, so look-ups go through EntryOf or WornBy, or subtract 1. Hints and
 * the ending of boosts happen only while shown is true.
 */
#include "game/ui/CharacterInfo.h"

#include <algorithm>
#include <vector>

#include "engine/gfx/Button.h"
#include "engine/gfx/CharacterBody.h"
#include "engine/gfx/Graphic.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/anim/ParticleController.h"
#include "game/audio/SoundManager.h"
#include "game/combat/ArtefactsManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/dungeon/Area.h"
#include "game/economy/EquipCharacter.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/RewardsManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/MainMenu.h"
#include "game/ui/Tutorial.h"

namespace korvun {

namespace {

// A button that cannot be taken dims its words and pictures too, so a bright label never invites a tap.
void DimWordsOf(eng::Button* button) {
    std::vector<eng::Graphic*> parts;
    button->gameObject()->GetComponentsInChildren<eng::Graphic>(parts, true);
    for (eng::Graphic* g : parts) {
        if (g == button->targetGraphic) continue;
        eng::Color c = g->color();
        // The alpha is set outright, not multiplied, so repeated refreshes do not darken the
        // label; a part with another alpha of its own loses it here.
        g->SetColor({c.r, c.g, c.b, button->interactable ? 1.0f : 0.5f});
    }
}

constexpr const char* kCharacterUnlockedKey = "CharacterUnlocked";
// Hints of the hero panel: a new item, a freed hero (hero 2 to 4 is hint 4 + hero), the first artefact.
constexpr int kHintNewItem = 5;
constexpr int kHintFirstArtefact = 12;

// Hero 3 reads v[2]. A hero below 1 or past the end of a short vector gives 0, so a missing entry
// counts as none.
int32_t EntryOf(const std::vector<int32_t>& v, int32_t hero) {
    return hero >= 1 && static_cast<size_t>(hero) <= v.size() ? v[static_cast<size_t>(hero - 1)] : 0;
}
int32_t WornBy(const std::vector<uint8_t>& v, int32_t hero) {
    return hero >= 1 && static_cast<size_t>(hero) <= v.size() ? v[static_cast<size_t>(hero - 1)] : 0;
}
// Gems are one purse for all heroes, kept in entry 0; gold has an entry for each hero.
int32_t Gems() { return Globals::playerStats.gems.empty() ? 0 : Globals::playerStats.gems[0]; }
const std::string& Text(const char* key) { return eng::Localisation::Get(key); }

// "Level: <color=#FF8>3</color>", with an added part in green when there is one.
std::string StatLine(const char* key, int32_t value, int32_t added) {
    std::string line = Text(key) + ": <color=#FF8>" + Helpers::NumberToString(value) + "</color>";
    if (added > 0) line += " + <color=#0F0>" + Helpers::NumberToString(added) + "</color>";
    return line;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    // The search goes on after the inserted text, so a replacement that contains the placeholder
    // is not expanded again. The placeholder must not be empty, or the loop would not end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The store key of the hero's new-item flag for the slot kind.
std::string NewItemKey(Equipment::EquipmentType _type, int32_t _hero) {
    const char* kind = nullptr;
    switch (_type) {
        case Equipment::EquipmentType::weapon: kind = "NewWeaponFound"; break;
        case Equipment::EquipmentType::armor: kind = "NewArmorFound"; break;
        case Equipment::EquipmentType::shield: kind = "NewShieldFound"; break;
        case Equipment::EquipmentType::helmet: kind = "NewHelmetFound"; break;
        // Other kinds have no flag; the empty key tells RefreshLabel not to ask the store.
        default: return {};
    }
    return kind + std::to_string(_hero);
}

}  // namespace

// The clamp means a selection of 0 reads as hero 1, so hero - 1 is an index of 0 or more in the
// other methods.
int32_t CharacterInfo::Hero() { return std::clamp(Globals::playerStats.selectedChar, 1, Globals::NumberOfCharacters); }

bool CharacterInfo::Unlocked(int32_t _hero) { return EntryOf(Globals::playerStats.unlockedCharacter, _hero) == 1; }

int32_t CharacterInfo::Price() { return Calculations::CharacterUpgradePrice(EntryOf(Globals::playerStats.level, Hero())); }

// A hero pays with his own gold; what the others have does not count.
bool CharacterInfo::CanUpgrade() { return Unlocked(Hero()) && EntryOf(Globals::playerStats.gold, Hero()) >= Price(); }

int32_t CharacterInfo::WeaponBonus() { return EquipmentManager::instance ? EquipmentManager::instance->WeaponsPower() : 0; }

// The price of hero n stands on the nth menu area. A missing area, or one without a positive
// amount, gives a default HeroPrice.
HeroPrice CharacterInfo::UnlockPrice(int32_t _hero) {
    const MainMenu* menu = MainMenu::instance;
    if (!menu || _hero < 1 || static_cast<size_t>(_hero) > menu->menuAreas.size()) return {};
    const Area* area = menu->menuAreas[static_cast<size_t>(_hero - 1)].area;
    if (!area || area->unlockAmount <= 0) return {};
    return {area->unlockCurrency, area->unlockAmount};
}

bool CharacterInfo::CanUnlock() const {
    const int32_t hero = Hero();
    if (Unlocked(hero)) return false;
    const HeroPrice price = UnlockPrice(hero);
    switch (price.currency) {
        case Currency::gems: return Gems() >= price.amount;
        case Currency::gold: return EntryOf(Globals::playerStats.gold, hero) >= price.amount;
        case Currency::none: return false;  // unlocked by his dungeon only
    }
    return false;
}

// Searches the areas in menu order and returns the first location that names the hero. _area may
// be null, and is written only on a match, so the caller sets its variable beforehand.
const LocationDef* CharacterInfo::UnlockedBy(int32_t _hero, int32_t* _area) {
    if (!MainMenu::instance) return nullptr;
    for (const MenuArea& area : MainMenu::instance->menuAreas)
        if (area.area)
            for (const LocationDef& def : area.area->LocationDefinitions)
                if (def.UnlockCharacter == _hero) {
                    if (_area) *_area = area.index;
                    return &def;
                }
    return nullptr;
}

void CharacterInfo::Show() {
    // Set before Refresh, which tests it to end the boosts and to ask for hints.
    shown = true;
    Refresh();
}

void CharacterInfo::PlayUpgradeEffect() {
    if (upgradePS) upgradePS->PlayPS(upgradePS->gameObject()->position());
    if (SoundManager::instance) SoundManager::instance->PlaySoundUpgrade();
}

bool CharacterInfo::Upgrade() {
    if (!CanUpgrade()) {
        eng::Log::Warn("hero: level %d of hero %d costs %d gold; not bought", EntryOf(Globals::playerStats.level, Hero()) + 1,
                       Hero(), Price());
        return false;
    }
    // Paid before the level rises: Price reads the level, so afterwards it would ask for the next
    // level's price.
    if (RewardsManager::instance) RewardsManager::instance->RewardGold(-Price());
    if (Player::instance) Player::instance->IncreaseLevel(false, 1);
    PlayUpgradeEffect();
    Refresh();
    return true;
}

bool CharacterInfo::ChangeCgaracter(int32_t _playerIndex) {
    // An index out of range changes nothing. A locked hero may be selected, since Refresh has a
    // view for him.
    if (_playerIndex < 1 || _playerIndex > Globals::NumberOfCharacters) return false;
    Globals::playerStats.selectedChar = _playerIndex;
    LoadSave::SaveSelectedCharacter(true);
    // With fewer menu areas than heroes the previous area stays current. The pointer leads into
    // menuAreas, so it holds only while that container is not rebuilt.
    if (MainMenu::instance && static_cast<size_t>(_playerIndex) <= MainMenu::instance->menuAreas.size())
        Globals::actualMenuArea = &MainMenu::instance->menuAreas[static_cast<size_t>(_playerIndex - 1)];
    if (Player::instance) Player::instance->RefreshCharacters(false);
    Refresh();
    return true;
}

void CharacterInfo::NextHero(int _step) {
    const int n = Globals::NumberOfCharacters;
    // Adding n before the second % keeps the result from going negative, as % does for negative
    // numbers in C++. With 4 heroes, hero 1 and step -1: -1 % 4 is -1, plus 4 is 3, so hero 4
    // comes next; hero 4 and step 1 give hero 1.
    ChangeCgaracter(((Hero() - 1 + _step) % n + n) % n + 1);
}

bool CharacterInfo::UnlockCharacter() {
    const int32_t hero = Hero();
    if (!CanUnlock()) {
        eng::Log::Warn("hero: hero %d is unlocked already or his price is not covered; nothing unlocked", hero);
        return false;
    }
    const HeroPrice price = UnlockPrice(hero);
    // The price is paid before the hero is saved as unlocked.
    if (price.currency == Currency::gems) {
        if (RewardsManager::instance)
            RewardsManager::instance->RewardGems(ObjectLinks::instance ? ObjectLinks::instance->gemTreasure : nullptr, -price.amount);
    } else if (RewardsManager::instance) {
        RewardsManager::instance->RewardGold(-price.amount);
    }
    Globals::playerStats.unlockedCharacter[static_cast<size_t>(hero - 1)] = 1;
    LoadSave::SaveUnlockedCharacter(hero, true);
    PlayUpgradeEffect();
    Refresh();
    return true;
}

void CharacterInfo::Refresh() {
    const int32_t hero = Hero();
    const bool unlocked = Unlocked(hero);
    const PlayerStats& ps = Globals::playerStats;
    for (size_t i = 0; i < PlayerMenuSlots.size(); ++i) PlayerMenuSlots[i].Refresh(static_cast<int32_t>(i + 1));
    // Boosts of the last run end in the menu.
    if (Player* p = Player::instance; p && shown) {
        // With shown false the boosts are left alone, so a refresh made while the panel is closed
        // does not end them.
        if (p->rage1() != 0) p->SetRage1(0);
        if (p->rage2() != 0) p->SetRage2(0);
        if (p->shield1() != 0) p->SetShield1(0);
        if (p->artefactShield() != 0) p->SetArtefactShield(0);
    }
    RefreshFigure();

    // Cleared here, set by RefreshLabel and read by RefreahArtefacts, so the labels must be done
    // before the artefacts.
    hintAsked_ = false;
    // Weapon, shield, helmet, armour: the same index picks the worn item, the slot and the object
    // a hint points at, so the three arrays must share this order.
    const std::array<const std::vector<uint8_t>*, kEquipmentSlots> worn{&ps.equippedWeapon, &ps.equippedShield,
                                                                       &ps.equippedHelmet, &ps.equippedArmor};
    const auto slots = EquipmentSlots();
    for (size_t i = 0; i < kEquipmentSlots; ++i) RefreshLabel(*slots[i], WornBy(*worn[i], hero), equipmentSlotObjects[i]);
    RefreahArtefacts();

    // A locked hero can be looked at, not played.
    if (goButton) goButton->SetInteractable(unlocked);
    if (upgradeButton) upgradeButton->gameObject()->SetActive(unlocked);
    if (nameText && static_cast<size_t>(hero) <= heroNames.size())
        nameText->SetText(eng::Localisation::Get(heroNames[static_cast<size_t>(hero - 1)]));
    if (levelText) levelText->SetText(StatLine("UI_level", EntryOf(ps.level, hero), 0));
    if (strengthText) strengthText->SetText(StatLine("UI_str", EntryOf(ps.strength, hero), WeaponBonus()));
    if (hpText)
        hpText->SetText(StatLine("UI_hp", EntryOf(ps.HP, hero),
                                 EquipmentManager::instance ? EquipmentManager::instance->ArmorPowerTotal() : 0));
    if (RewardsManager::instance) RewardsManager::instance->RefreshHP(false);
    RefreshValuables();
    RefreshLocked();
    if (MainMenu::instance) MainMenu::instance->Refresh();
    // Last, so that a listener finds the panel up to date. It must not call Refresh without a
    // condition, or the two would call each other without end.
    if (changed) changed();
}

void CharacterInfo::RefreshFigure() {
    const int32_t hero = Hero();
    const size_t i = static_cast<size_t>(hero - 1);
    if (character && i < heroLooks.size()) {
        character->SetLayer(eng::CharacterBody::Layer::body, heroLooks[i].body);
        character->SetLayer(eng::CharacterBody::Layer::weapon, heroLooks[i].weapon);
        // Dressing follows the plain looks, since setting the weapon layer afterwards could cover
        // what he wears. The dresser is given a hero counted from 0, unlike the slots.
        EquipCharacter dresser;  // and in what he wears
        dresser.dummy = character;
        dresser.Refresh(static_cast<int32_t>(i));
    }
    if (areaText && MainMenu::instance && i < MainMenu::instance->menuAreas.size())
        areaText->SetText(eng::Localisation::Get(MainMenu::instance->menuAreas[i].areaName));
}

void CharacterInfo::RefreshLabel(InventorySlot& _slot, int32_t _equippedIndex, eng::GameObject* _pivot) {
    const EquipmentManager* em = EquipmentManager::instance;
    // Index 0 means nothing is worn. That, an unknown index and a missing manager all end in an
    // empty slot.
    Equipment* e = _equippedIndex != 0 && em ? EquipCharacter::FindEquipmentByIndex(em->equipment, _equippedIndex) : nullptr;
    if (!e) {
        _slot.Refresh(ShownAgenda::equipment, nullptr, nullptr, nullptr, 0, 0, 0, -1, nullptr);
        _slot.ShowEmpty();
        return;
    }
    const int32_t hero = Hero();
    bool isNew = false;
    if (const std::string key = NewItemKey(e->equipmentType, hero); !key.empty() && LoadSave::GetInt(key, 0) == 1) {
        // The flag is read but not cleared here, so the mark stays until the stored value changes.
        isNew = true;
        if (Tutorial && shown) Tutorial->EvaluateAndShow(kHintNewItem, 0.5f, _pivot);
    }
    // The flag names the hero a dungeon has just freed; the first refresh after it points at him.
    const int32_t freed = LoadSave::GetInt(kCharacterUnlockedKey, 0);
    if (freed > 0 && shown) {
        // Hero 3 gets hint 7 on the third choice button. Hero 1 has none: 4 + 1 would be the hint
        // for a new item.
        if (freed >= 2 && freed <= Globals::NumberOfCharacters && Tutorial) {
            const eng::Button* choice = PlayerMenuSlots[static_cast<size_t>(freed - 1)].PlayerButton;
            Tutorial->EvaluateAndShow(4 + freed, 0.1f, choice ? choice->gameObject() : nullptr);
            hintAsked_ = true;
        }
        // Cleared and flushed at once, so that the next slot of this same refresh, and a later
        // launch, do not ask again.
        LoadSave::SetInt(kCharacterUnlockedKey, 0);
        LoadSave::Flush();
    }
    _slot.Refresh(ShownAgenda::equipment, nullptr, e, nullptr, 0, 0, 0, -1, nullptr);
    _slot.equipped = true;
    _slot.warning = isNew || e->CanBeUpgraded(false);
}

void CharacterInfo::RefreahArtefacts() {
    for (size_t i = 0; i < artefactSlots.size(); ++i) {
        InventorySlot& slot = artefactSlots[i];
        if (Artefact* a = InventoryManager::ArtefactInSlot(static_cast<int32_t>(i + 1))) {
            slot.Refresh(ShownAgenda::artefact, nullptr, nullptr, a, -1, 0, 0, -1, nullptr);
            slot.equipped = true;
        } else {
            slot.Refresh(ShownAgenda::artefact, nullptr, nullptr, nullptr, -1, 0, 0, -1, nullptr);
            slot.ShowEmpty();
        }
    }
    if (ArtefactsManager::instance) ArtefactsManager::instance->RefreshArtefactsStates();
    // A freed hero's hint asked in the same refresh goes first: his flag is spent, this hint comes again.
    const auto& owned = Globals::playerStats.artefacts;
    if (Tutorial && shown && !hintAsked_ && !owned.empty() && owned[0] > 0)
        Tutorial->EvaluateAndShow(kHintFirstArtefact, 0.35f, artefactSlotObjects[0]);
}

void CharacterInfo::RefreshValuables() {
    const int32_t price = Price();
    const bool affordable = CanUpgrade();
    if (priceText) priceText->SetText(Helpers::NumberToString(price));
    if (priceCurrency) priceCurrency->SetSprite(goldPicture);
    if (upgradeButton) {
        // DimWordsOf reads interactable, so the button's state has to be set before it.
        upgradeButton->SetInteractable(affordable);
        DimWordsOf(upgradeButton);
    }
    if (UpgradeWarning) UpgradeWarning->SetActive(affordable);
    if (reasonText) {
        // With the hero unlocked, not affordable means that his gold is below the price, so the
        // missing amount is above 0: a price of 300 and 240 gold show 60.
        const bool why = Unlocked(Hero()) && !affordable;
        reasonText->gameObject()->SetActive(why);
        if (why)
            reasonText->SetText(Replace(Text("UI_hero_upgrade_missing"), "%amount%",
                                        Helpers::NumberToString(price - EntryOf(Globals::playerStats.gold, Hero()))));
    }
}

void CharacterInfo::RefreshLocked() {
    const int32_t hero = Hero();
    const bool unlocked = Unlocked(hero);
    if (lockedShade) lockedShade->SetActive(!unlocked);
    if (figureGroup) figureGroup->SetAlpha(unlocked ? 1.0f : 0.35f);
    if (goButton) goButton->disabledReason = Text("UI_hero_choice_locked");
    const HeroPrice price = UnlockPrice(hero);
    if (unlockButton) {
        // A locked hero without a currency cannot be bought, so the button is hidden; with one it
        // stays visible even when disabled.
        unlockButton->gameObject()->SetActive(!unlocked && price.currency != Currency::none);
        unlockButton->SetInteractable(CanUnlock());
        DimWordsOf(unlockButton);
        unlockButton->disabledReason =
            Text(price.currency == Currency::gold ? "UI_hero_unlock_needs_gold" : "UI_hero_unlock_needs");
    }
    if (unlockPriceText) unlockPriceText->SetText(Helpers::NumberToString(price.amount));
    if (unlockCurrencyImage) unlockCurrencyImage->SetSprite(price.currency == Currency::gold ? goldPicture : gemsPicture);
    if (lockedText) {
        lockedText->gameObject()->SetActive(!unlocked);
        // Stays 0 when no dungeon frees him; the text is then empty, which also clears that of the
        // hero shown before.
        int32_t owner = 0;
        std::string text;
        if (const LocationDef* def = UnlockedBy(hero, &owner)) {
            text = Text("UI_hero_freed_by");
            const std::string dungeon = eng::Localisation::Has(def->name) ? eng::Localisation::Get(def->name) : def->name;
            // owner counts from 1, so area 2 takes heroNames[1]; out of range, %hero% is replaced
            // by nothing.
            const std::string who = static_cast<size_t>(owner) <= heroNames.size() && owner >= 1
                                        ? eng::Localisation::Get(heroNames[static_cast<size_t>(owner - 1)])
                                        : std::string();
            text = Replace(Replace(Replace(text, "%dungeon%", dungeon), "%number%",
                                                     Helpers::NumberToString(def->index)),
                                    "%hero%", who);
        }
        lockedText->SetText(text);
    }
}

}  // namespace korvun
