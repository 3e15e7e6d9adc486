/*
 * Books gains and payments in the player's record or on the live hero, then saves or redraws what
 * changed. Gold, gems, materials and equipment are stored per hero or per kind and written at
 * once, while strength and hit points go to the hero of the current run. A pickup clears its tile,
 * works out one amount, shows a label and pays either when the flying icon arrives or immediately.
 * Missing managers, texts or icons are skipped, so the booking does not depend on the display.
 */
#include "game/economy/RewardsManager.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/gfx/Image.h"
#include "engine/gfx/Text.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/anim/MoveTowardsObject.h"
#include "game/anim/ParticleController.h"
#include "game/anim/ParticlesManager.h"
#include "game/audio/SoundManager.h"
#include "game/combat/MonstersManager.h"
#include "game/combat/Player.h"
#include "game/core/Calculations.h"
#include "game/core/Globals.h"
#include "game/core/Helpers.h"
#include "game/core/ObjectLinks.h"
#include "game/core/Saturating.h"
#include "game/dungeon/Location.h"
#include "game/economy/Equipment.h"
#include "game/economy/EquipmentManager.h"
#include "game/economy/LocalQuestManager.h"
#include "game/economy/Treasure.h"
#include "game/economy/TreasureManager.h"
#include "game/persistence/LoadSave.h"
#include "game/ui/Palette.h"
#include "game/ui/StatText.h"

namespace korvun {

namespace {

using TT = Treasure::TreasureType;

// The selected hero's entry of a per-hero array, or none when the hero number is out of range.
template <class T>
T* HeroEntry(std::vector<T>& _array) {
    // Hero numbers start at 1: hero 3 reads entry 2, while hero 0 or one past the end is logged
    // and gives null. The pointer leads into the array itself and must not be kept across a
    // resize.
    const int hero = Globals::playerStats.selectedChar;
    if (hero < 1 || static_cast<size_t>(hero) > _array.size()) {
        eng::Log::Error("rewards: selected hero %d has no entry", hero);
        return nullptr;
    }
    return &_array[static_cast<size_t>(hero - 1)];
}

// A counted kind's entry (gems, materials), or none when its index lies outside the loaded counts.
int32_t* CountEntry(std::vector<int32_t>& _counts, const Treasure* _treasure, const char* _what) {
    // No treasure returns quietly, while an index outside the counts is logged. Callers change the
    // entry through the pointer, so null means nothing to book.
    if (!_treasure) return nullptr;
    if (_treasure->index < 1 || static_cast<size_t>(_treasure->index) > _counts.size()) {
        eng::Log::Error("rewards: %s \"%s\" has index %d, outside the %zu counted kinds", _what, _treasure->name.c_str(),
                        _treasure->index, _counts.size());
        return nullptr;
    }
    return &_counts[static_cast<size_t>(_treasure->index - 1)];
}

// The member pointer picks which list of texts to use, and a missing ObjectLinks gives an empty
// list, so callers need no check of their own.
std::vector<StatText*> Texts(std::vector<StatText*> ObjectLinks::*_field) {
    return ObjectLinks::instance ? ObjectLinks::instance->*_field : std::vector<StatText*>{};
}

void SetAll(const std::vector<StatText*>& _texts, const std::string& _text, bool _animate) {
    for (StatText* t : _texts)
        if (t) t->SetAnimatedText(_text, _animate);
}

// Gives the flying icon its destination, or null when the list is empty or its first text is
// unset.
eng::GameObject* FirstTextObject(std::vector<StatText*> ObjectLinks::*_field) {
    const std::vector<StatText*> texts = Texts(_field);
    return !texts.empty() && texts.front() ? texts.front()->gameObject() : nullptr;
}

// Run values of the hero once it exists, else the stored ones.
int32_t HeroHP() {
    if (Player::instance) return Player::instance->HP;
    int32_t* v = HeroEntry(Globals::playerStats.HP);
    return v ? *v : 0;
}

int32_t HeroStrength() {
    if (Player::instance) return Player::instance->strength;
    int32_t* v = HeroEntry(Globals::playerStats.strength);
    return v ? *v : 0;
}

}  // namespace

// ---- Gains and payments ----

void RewardsManager::RewardGold(int _amount) {
    PlayerStats& ps = Globals::playerStats;
    // A negative amount is a payment: -30 adds 30 to the gold spent. The negation is done in 64
    // bits because the smallest 32-bit value has no positive counterpart there.
    if (_amount > 0)
        AddSaturating(ps.totalGoldCollected, _amount);
    else
        AddSaturating(ps.totalGoldSpent, -static_cast<int64_t>(_amount));
    LoadSave::SaveStatistics(true);
    // In play as in the store: what its six digits hold.
    if (int32_t* gold = HeroEntry(ps.gold)) AddSaturating(*gold, _amount, 0, LoadSave::kIndexedMax);
    LoadSave::SaveGold(true);
    RefreshGold(true);
}

void RewardsManager::RewardGems(Treasure* _treasure, int _amount) {
    PlayerStats& ps = Globals::playerStats;
    int32_t* count = CountEntry(ps.gems, _treasure, "gem");
    if (!count) return;
    // Held between zero and the storage limit, so paying more than the hero owns leaves zero.
    AddSaturating(*count, _amount, 0, LoadSave::kIndexedMax);
    TreasureManager* tm = TreasureManager::instance;
    // The catalogue's highest index sets how many entries are written; before a TreasureManager
    // exists the array's own size and the default key stand in.
    LoadSave::SaveIndexedArray(tm ? TreasureManager::FindHighestIndex(tm->gems) : static_cast<int32_t>(ps.gems.size()), ps.gems,
                               tm ? tm->keyGems : std::string("Gems"), true);
}

void RewardsManager::RewardMaterials(Treasure* _treasure, int _amount) {
    PlayerStats& ps = Globals::playerStats;
    // The sign decides the statistic as it does for gold, so spending materials passes a negative
    // amount.
    if (_amount > 0)
        AddSaturating(ps.totalRecourcesCollected, _amount);
    else
        AddSaturating(ps.totalRecourcesSpent, -static_cast<int64_t>(_amount));
    LoadSave::SaveStatistics(true);
    int32_t* count = CountEntry(ps.materials, _treasure, "material");
    if (!count) return;
    AddSaturating(*count, _amount, 0, LoadSave::kIndexedMax);
    TreasureManager* tm = TreasureManager::instance;
    LoadSave::SaveIndexedArray(tm ? TreasureManager::FindHighestIndex(tm->materials)
                                  : static_cast<int32_t>(ps.materials.size()),
                               ps.materials, tm ? tm->keyMaterials : std::string("Materials"), true);
}

void RewardsManager::RewardStrength(int _amount) {
    // Changes the live hero alone; the stored strength of the record is not touched here. Without
    // a hero the call merely redraws the text.
    if (Player::instance) AddSaturating(Player::instance->strength, _amount, kStoredIntMin);
    RefreshStrength(true);
}

void RewardsManager::RewardHP(int _amount) {
    if (_amount > 0) AddSaturating(Globals::playerStats.totalHPHealed, _amount);  // written with the next statistics save
    // The maximum is not applied here, so healing can go past it; RefreshHP marks the surplus by
    // colour.
    if (Player::instance) AddSaturating(Player::instance->HP, _amount, kStoredIntMin);
    if (HealPS) HealPS->Play();
    if (SoundManager::instance) SoundManager::instance->PlaySoundHealth();
    RefreshHP(true);
    // Comes after the change so that the check works with the new hit points.
    if (Player::instance) Player::instance->CheckShieldUnderHP();
}

void RewardsManager::RewardEquipment(Equipment* _equipment) {
    if (!_equipment) return;
    PlayerStats& ps = Globals::playerStats;
    std::vector<uint8_t>* slot = EquipmentManager::EquippedSlots(_equipment->equipmentType);
    // A slot value of 0 means nothing is worn there, so the first item for it is put on at once,
    // without an upgrade animation. A filled slot keeps its piece.
    if (slot) {
        const uint8_t* worn = HeroEntry(*slot);
        if (worn && *worn == 0 && EquipmentManager::instance) EquipmentManager::instance->EquipEquipment(_equipment, nullptr);
    }
    EquipmentManager* em = EquipmentManager::instance;
    const int32_t highest = em ? EquipmentManager::FindHighestIndex(em->equipment) : 0;
    // The level array follows the catalogue; an item beyond it (no catalogue yet) still counts.
    const size_t needed = static_cast<size_t>(std::max(highest, _equipment->index));
    if (_equipment->index < 1) {
        eng::Log::Error("rewards: equipment index %d is not a catalogue number", _equipment->index);
        return;
    }
    // The array grows and does not shrink, with new entries at 0. With 5 entries, a highest
    // catalogue index of 10 and item 12, it grows to 12 entries and the item's own is entry 11.
    if (ps.equipmentLevels.size() < needed) ps.equipmentLevels.resize(needed, 0);
    // Finding the same item again adds another 1, so an entry of 2 records a second find.
    AddSaturating(ps.equipmentLevels[static_cast<size_t>(_equipment->index - 1)], 1, 0, LoadSave::kIndexedMax);
    LoadSave::SaveIndexedArray(static_cast<int32_t>(needed), ps.equipmentLevels,
                               PlayerRecord::Of(&PlayerStats::equipmentLevels).key, true);
}

// ---- Redraws ----

void RewardsManager::RefreshGold(bool _animate) {
    // Without a valid hero entry the texts show 0 instead of keeping an old amount.
    const int32_t* gold = HeroEntry(Globals::playerStats.gold);
    SetAll(Texts(&ObjectLinks::goldIconsText), Helpers::NumberToString(gold ? *gold : 0), _animate);
}

void RewardsManager::RefreshHP(bool _animate) {
    const std::vector<StatText*> texts = Texts(&ObjectLinks::HPIconsText);
    const int32_t* stored = HeroEntry(Globals::playerStats.HP);
    const int32_t armor = EquipmentManager::instance ? EquipmentManager::instance->ArmorPowerTotal() : 0;
    // Position decides the role: the first text shows the current hit points, the second the
    // stored maximum with the armor bonus. Reordering the list would swap them.
    if (!texts.empty() && texts[0]) {
        texts[0]->SetAnimatedText(Helpers::NumberToString(HeroHP()), _animate);
        // Healed past the maximum: the surplus is plain to see.
        const int32_t most = SaturatingAdd(stored ? *stored : 0, std::max(0, armor), kStoredIntMin);
        // With 100 stored and 20 armor, 120 hit points keep the normal colour and 121 take the
        // over-heal colour. Negative armor counts as zero and does not lower the limit.
        if (texts[0]->text) texts[0]->text->SetColor(HeroHP() > most ? palette::overHealText : palette::hpText);
    }
    if (texts.size() > 1 && texts[1]) {
        std::string text = Helpers::NumberToString(stored ? *stored : 0);
        // The bonus is added when there is one: 100 stored and 20 armor read as 100 + 20 with the
        // 20 in green, and without armor the text is plain 100.
        if (armor > 0) {
            text += " + <color=#0F0>";
            text += Helpers::NumberToString(armor);
            text += "</color>";
        }
        texts[1]->SetAnimatedText(text, _animate);
    }
}

void RewardsManager::RefreshStrength(bool _animate) {
    SetAll(Texts(&ObjectLinks::strengthIconsText), Helpers::NumberToString(HeroStrength()), _animate);
}

void RewardsManager::RefreshLevel(bool _animate) {
    const int32_t* level = HeroEntry(Globals::playerStats.level);
    SetAll(Texts(&ObjectLinks::levelIconsText), Helpers::NumberToString(level ? *level : 0), _animate);
}

void RewardsManager::RefreshExp() {
    ObjectLinks* links = ObjectLinks::instance;
    if (!links) return;
    const int32_t* expEntry = HeroEntry(Globals::playerStats.exp);
    const int32_t exp = expEntry ? *expEntry : 0;
    // The next threshold belongs to the live hero and reads 0 without one. With 30 experience and
    // a threshold of 120, the text is 30 / 120 and the bar a quarter full.
    const int32_t next = Player::instance ? Player::instance->expForNextLevel : 0;
    if (links->expStatText) {
        std::string text = Helpers::NumberToString(exp);
        text += " / ";
        text += Helpers::NumberToString(next);
        links->expStatText->SetText(text);
    }
    // No threshold yet (before the first run) draws an empty bar rather than dividing by zero.
    if (links->expStatProgressBar)
        links->expStatProgressBar->SetFillAmount(next > 0 ? static_cast<float>(exp) / static_cast<float>(next) : 0.0f);
}

void RewardsManager::RefreshAll(bool _animate) {
    RefreshGold(_animate);
    RefreshHP(_animate);
    RefreshStrength(_animate);
    RefreshLevel(_animate);
    RefreshExp();
}

MoveTowardsObject* RewardsManager::FindPickIcon() const {
    // An icon whose own object is switched off counts as free. When none is, the caller has to pay
    // without a flight.
    for (MoveTowardsObject* icon : pickTreasureIcons)
        if (icon && !icon->gameObject()->activeSelf()) return icon;
    return nullptr;
}

// ---- Pickups ----

void RewardsManager::PickTreasure(Location* _location, Treasure* _treasure) {
    if (!_location || !_treasure) {
        eng::Log::Error("rewards: a pickup needs a tile and a treasure");
        return;
    }
    // Cleared before anything is paid or shown, and chests take this step too before their screen
    // opens.
    _location->Clear(false);
    // Worked out once and used for the label, the icon and the payment, so that all three agree.
    const int amount = Calculations::GetTreasureAmount(_treasure);
    MoveTowardsObject* icon = FindPickIcon();
    const TT kind = _treasure->treasureType;
    // Chests leave here: the chest screen takes over, with neither a label nor a flying icon.
    if (kind == TT::chest) {
        if (TreasureManager::instance)
            TreasureManager::instance->PickChest(_location, _treasure, {});
        else
            eng::Log::Error("rewards: a chest was picked but there is no chest screen");
        return;
    }

    MonstersManager* mm = MonstersManager::instance;
    const char* labelKey = nullptr;
    switch (kind) {
        case TT::gold: labelKey = "UI_gold_small"; break;
        case TT::gems: labelKey = "UI_gems"; break;
        case TT::health: labelKey = "UI_hp_simple"; break;
        case TT::strength: labelKey = "UI_str_simple"; break;
        // A single material gets no label; from two on the amount is worth telling. A null key
        // skips the text.
        case TT::material: labelKey = amount < 2 ? nullptr : "UI_material"; break;
        default: break;
    }
    if (mm && labelKey) {
        std::string text = eng::Localisation::Get(labelKey);
        text += " <color=#FF0>+";
        text += Helpers::NumberToString(amount);
        text += "</color>";
        mm->ShowHitInfo(_location, 0, text, false, {1, 1, 1, 1}, false);
    } else if (mm && static_cast<int>(kind) > static_cast<int>(TT::material) && amount != 1) {
        // Rests on the order of the enumeration: kinds declared after material come here and show
        // their amount unless it is 1. A new kind placed before material would not.
        mm->ShowHitInfo(_location, -amount, "", true, {1, 1, 1, 1}, false);
    }

    eng::GameObject* tile = _location->gameObject();
    // With a free icon the payment travels along as its callback; with none it is made at once, so
    // a busy set of icons does not cost the player the reward. The callbacks hold this, so the
    // manager must outlive a flight.
    auto fly = [&](std::vector<StatText*> ObjectLinks::*_field, TreasureReceive _receive) {
        if (icon)
            icon->Go(_treasure->treasureSprite, tile, FirstTextObject(_field), amount, std::move(_receive), FadeEffect, true,
                     ItemMoveSpeed);
        else
            _receive(amount);
    };
    switch (kind) {
        case TT::gold: fly(&ObjectLinks::goldIconsText, [this](int a) { RewardGold(a); }); break;
        case TT::health: fly(&ObjectLinks::HPIconsText, [this](int a) { RewardHP(a); }); break;
        case TT::strength: fly(&ObjectLinks::strengthIconsText, [this](int a) { RewardStrength(a); }); break;
        case TT::gems:
        case TT::material:
            // Gems and materials are booked immediately and the flight is mere decoration, hence
            // the empty callback. Gold, health and strength wait for the icon, so their numbers
            // change as it arrives.
            if (icon)
                icon->Go(_treasure->treasureSprite, tile, ObjectLinks::instance ? ObjectLinks::instance->inventoryIcon : nullptr,
                         amount, {}, FadeEffect, true, ItemMoveSpeed);
            if (kind == TT::gems)
                RewardGems(_treasure, amount);
            else
                RewardMaterials(_treasure, amount);
            if (LocalQuestManager::instance) LocalQuestManager::instance->EvaluateQuests(-1, _treasure, 1);
            break;
        // A crate pays nothing here; it plays its two effects at the tile.
        case TT::crate:
            if (ParticlesManager* pm = ParticlesManager::instance) {
                pm->PlayParticle(pm->crateDestroyPS, tile->position());
                pm->PlayParticle(pm->locationEnablePS, tile->position());
            }
            break;
        default: break;
    }
}

}  // namespace korvun
