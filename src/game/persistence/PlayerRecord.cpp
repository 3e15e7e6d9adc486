/*
 * Builds, at compile time, the table that ties PlayerStats members to their store keys, encodings,
 * defaults and save groups, and answers questions about it. Small row builders fill in the parts
 * that similar rows share, and a static_assert compares the row count with the field count.
 * Lookups go from a member pointer to its row, then from the row to a value range, while the JSON
 * functions read values out of a record through the same member pointers. The table is constant,
 * so nothing here changes at run time, but row order matters because loads and group saves follow
 * it.
 */
#include "game/persistence/PlayerRecord.h"

#include <cstdlib>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/core/FieldCount.h"
#include "game/core/Globals.h"

namespace korvun {

namespace {

using nlohmann::json;
using E = PlayerRecord::Encoding;
using K = PlayerRecord::Keys;
using L = PlayerRecord::Loader;
using G = PlayerRecord::Group;
using F = PlayerRecord::Field;

// Serves as the least array length in the per-character rows and as the highest selectedChar. The
// default lists in the rows are fixed at four numbers, so a change of this count also touches
// First4 and Field::perCharacter.
constexpr int32_t kCharacters = Globals::NumberOfCharacters;

// The Globals tables passed in have five entries and a row holds four, so the fifth is dropped:
// {a, b, c, d, e} gives {a, b, c, d}. It has to be constexpr because the table it feeds is.
constexpr std::array<int32_t, 4> First4(const std::array<int32_t, 5>& a) { return {a[0], a[1], a[2], a[3]}; }

// One key, read by LoadAll.
constexpr F Value(const char* name, const char* key, E encoding, auto member, int32_t fallback = 0,
                  G group = G::None) {
    // The braces fill Field by position, so a member inserted in the middle of Field shifts the
    // meaning of what follows. The length stays 0 because a single value has none. The "Sounds"
    // row passes 1 as fallback, so a fresh store reads as sound on.
    return F{name, key, encoding, K::One, L::LoadAll, member, fallback, false, {}, 0, group};
}
// One integer key per character, read by LoadAll.
constexpr F PerCharacter(const char* name, const char* key, auto member, int32_t fallback,
                         std::array<int32_t, 4> defaults = {}, bool hasDefaults = false) {
    // The four defaults count only when hasDefaults is true; otherwise all characters share the
    // fallback. The "Level" row gives 1 to all of them, while "HP" takes its numbers from the
    // list.
    return F{name, key, E::Integer, K::PerCharacter, L::LoadAll, member, fallback, hasDefaults, defaults,
             kCharacters, G::None};
}
// A string that the owner of the catalogue (or screen) sizes and loads.
constexpr F OwnerText(const char* name, const char* key, E encoding, auto member) {
    // A length of 0 means the row cannot size the array itself, so the owner has to pass the
    // length when it loads the field.
    return F{name, key, encoding, K::One, L::Owner, member, 0, false, {}, 0, G::None};
}
// A per-character byte text whose defaults apply while its key holds nothing.
constexpr F Equipped(const char* name, const char* key, auto member, std::array<int32_t, 4> defaults) {
    // The defaults stand in character order: with {17, 41, 64, 85} the third character starts with
    // 64. The fallback is left at 0 because hasPerCharacter makes the list count instead.
    return F{name, key, E::ByteText, K::One, L::Owner, member, 0, true, defaults, kCharacters, G::None};
}
constexpr F NotStored(const char* name, auto member) {
    return F{name, "", E::NotStored, K::One, L::None, member, 0, false, {}, 0, G::None};
}

// The number of rows is deduced from the list, which lets the static_assert below compare it with
// the fields of PlayerStats. That check compares counts only, so give a new member exactly one row
// of its own, placed where its loader and its save group expect it.
constexpr auto kFields = std::to_array<F>({
    // Read by LoadAll, in its order.
    {"gold", "Gold", E::IndexedText, K::One, L::LoadAll, &PlayerStats::gold, 0, false, {}, kCharacters, G::None},
    Value("doubleGold", "DoubleGold", E::Flag, &PlayerStats::doubleGold),
    Value("reviewed", "Reviewed", E::Flag, &PlayerStats::reviewed),
    Value("watchedAdInShop", "WatchedAdInShop", E::Flag, &PlayerStats::watchedAdInShop),
    Value("watchedAdInGame", "WatchedAdInGame", E::Flag, &PlayerStats::watchedAdInGame),
    PerCharacter("exp", "EXP", &PlayerStats::exp, 0),
    PerCharacter("level", "Level", &PlayerStats::level, 1),
    PerCharacter("HP", "HP", &PlayerStats::HP, 0, First4(Globals::InitialHP), true),
    PerCharacter("strength", "STR", &PlayerStats::strength, 0, First4(Globals::initialStrength), true),
    PerCharacter("initiative", "INI", &PlayerStats::initiative, 0, First4(Globals::initialInitiative), true),
    // Character 1 is then forced to 1 in memory.
    PerCharacter("unlockedCharacter", "UnlockedCharacter", &PlayerStats::unlockedCharacter, 0),
    // Five entries by array position: "LocationsFinished0" is character 1.
    {"finishedDungeon", "LocationsFinished", E::Integer, K::PerEntry0, L::LoadAll, &PlayerStats::finishedDungeon, 0,
     false, {}, 5, G::None},
    Value("selectedChar", "Character", E::Integer, &PlayerStats::selectedChar, 1),
    Value("sounds", "Sounds", E::Flag, &PlayerStats::sounds, 1, G::Options),
    Value("music", "Music", E::Flag, &PlayerStats::music, 1, G::Options),
    Value("LegalNoticeShown", "LegalNoticeShown", E::Flag, &PlayerStats::LegalNoticeShown),
    Value("totalMonstersKilled", "TotalMonstersKilled", E::Integer, &PlayerStats::totalMonstersKilled, 0, G::Statistics),
    Value("totalHPHealed", "TotalHPHealed", E::Integer, &PlayerStats::totalHPHealed, 0, G::Statistics),
    Value("totalGoldCollected", "TotalGoldCollected", E::Integer, &PlayerStats::totalGoldCollected, 0, G::Statistics),
    Value("totalGoldSpent", "TotalGoldSpent", E::Integer, &PlayerStats::totalGoldSpent, 0, G::Statistics),
    Value("totalRecourcesCollected", "TotalRecourcesCollected", E::Integer, &PlayerStats::totalRecourcesCollected, 0,
          G::Statistics),
    Value("totalRecourcesSpent", "TotalRecourcesSpent", E::Integer, &PlayerStats::totalRecourcesSpent, 0,
          G::Statistics),
    Value("totalDamageDealt", "TotalDamageDealt", E::Integer, &PlayerStats::totalDamageDealt, 0, G::Statistics),
    Value("totalRevived", "TotalRevived", E::Integer, &PlayerStats::totalRevived, 0, G::Statistics),
    Value("totalUpgradesPerformed", "TotalUpgradesPerformed", E::Integer, &PlayerStats::totalUpgradesPerformed, 0,
          G::Statistics),
    // Absent or empty keeps the value in memory (the minimum date-time on a fresh record).
    Value("lastTreasureGeneration", "LastTreasureGeneration", E::DateText, &PlayerStats::lastTreasureGeneration),
    Value("nextShopRefresh", "NextShopRefresh", E::DateText, &PlayerStats::nextShopRefresh),
    Value("questMonstersKilled", "QuestMonstersKilled", E::Integer, &PlayerStats::questMonstersKilled, 0, G::Quests),
    Value("questHPHealed", "QuestHPHealed", E::Integer, &PlayerStats::questHPHealed, 0, G::Quests),
    Value("questGoldCollected", "QuestGoldCollected", E::Integer, &PlayerStats::questGoldCollected, 0, G::Quests),
    Value("questGoldSpent", "QuestGoldSpent", E::Integer, &PlayerStats::questGoldSpent, 0, G::Quests),
    Value("questResourcesCollected", "QuestResourcesCollected", E::Integer, &PlayerStats::questResourcesCollected, 0,
          G::Quests),
    Value("questResourcesSpent", "QuestResourcesSpent", E::Integer, &PlayerStats::questResourcesSpent, 0, G::Quests),
    Value("questDamageDealt", "QuestDamageDealt", E::Integer, &PlayerStats::questDamageDealt, 0, G::Quests),
    Value("questUpgradedTimes", "QuestUpgradedTimes", E::Integer, &PlayerStats::questUpgradedTimes, 0, G::Quests),
    Value("questRevivedTimes", "QuestRevivedTimes", E::Integer, &PlayerStats::questRevivedTimes, 0, G::Quests),

    // Read by their owners, at the lengths of their catalogues.
    OwnerText("gems", "Gems", E::IndexedText, &PlayerStats::gems),
    OwnerText("materials", "Materials", E::IndexedText, &PlayerStats::materials),
    OwnerText("equipmentLevels", "EquipmentLevels", E::IndexedText, &PlayerStats::equipmentLevels),
    OwnerText("artefacts", "Artefacts", E::ByteText, &PlayerStats::artefacts),
    Equipped("equippedWeapon", "EquippedWeapon", &PlayerStats::equippedWeapon, {17, 41, 64, 85}),
    Equipped("equippedArmor", "EquippedArmor", &PlayerStats::equippedArmor, {1, 23, 47, 0}),
    Equipped("equippedHelmet", "EquippedHelmet", &PlayerStats::equippedHelmet, {0, 35, 58, 0}),
    Equipped("equippedShield", "EquippedShield", &PlayerStats::equippedShield, {0, 29, 0, 0}),
    OwnerText("TutorialStates", "TutorialStates", E::ByteText, &PlayerStats::TutorialStates),
    {"shopMaterialsTypes", "ShopMaterialsTypes", E::Integer, K::PerEntry1, L::Owner, &PlayerStats::shopMaterialsTypes,
     0, false, {}, 0, G::ShopOffer},
    {"shopMaterialsQuantities", "ShopMaterialsQuantities", E::Integer, K::PerEntry1, L::Owner,
     &PlayerStats::shopMaterialsQuantities, 0, false, {}, 0, G::ShopOffer},
    {"shopSlotInSale", "ShopSlotInSale", E::Integer, K::One, L::Owner, &PlayerStats::shopSlotInSale, 0, false, {}, 0,
     G::ShopOffer},
    {"shopSaleAmount", "ShopSaleAmount", E::Integer, K::One, L::Owner, &PlayerStats::shopSaleAmount, 0, false, {}, 0,
     G::ShopOffer},

    // The fixed table is the default; the player's own choice is kept under these keys.
    Equipped("equippedArtefact1", "EquippedArtefact1", &PlayerStats::equippedArtefact1, {1, 16, 10, 5}),
    Equipped("equippedArtefact2", "EquippedArtefact2", &PlayerStats::equippedArtefact2, {8, 4, 2, 17}),
    Equipped("equippedArtefact3", "EquippedArtefact3", &PlayerStats::equippedArtefact3, {7, 13, 12, 19}),
    Equipped("equippedArtefact4", "EquippedArtefact4", &PlayerStats::equippedArtefact4, {0, 0, 0, 0}),
});

// A field added to PlayerStats without a row stops the build here.
static_assert(kFields.size() == FieldCount<PlayerStats>(), "every PlayerStats field needs a row in kFields");

// JSON has no date type, so a date-time goes out as a string.
json DateJson(const eng::DateTime& t) { return t.ToIso8601(); }

}  // namespace

// The span points at static storage, so it stays valid for the whole run and callers need no copy.
std::span<const PlayerRecord::Field> PlayerRecord::Fields() { return kFields; }

// A linear search where the first match wins. Comparing two variants checks the held pointer type
// first and the pointer second, so an int member can never match a bool one.
const PlayerRecord::Field& PlayerRecord::Find(const Member& member) {
    for (const Field& f : kFields)
        if (f.member == member) return f;
    // Cannot happen while the build checks the table; a wrong row is a programming error.
    eng::Log::Error("record: a PlayerStats member has no row in the record table");
    // The function returns a reference and has no row to refer to here, so it cannot go on. The
    // log line comes first because abort ends the process at once.
    std::abort();
}

// Tests for single members come before tests for encodings, and the first match returns.
// TutorialStates shows why: it is a ByteText row, so with the order turned round it would get
// 0..255 instead of 0..1.
PlayerRecord::Range PlayerRecord::RangeOf(const Field& field) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Member& m = field.member;
    if (m == Member(&PlayerStats::selectedChar)) return {1, kCharacters};
    if (m == Member(&PlayerStats::level)) return {1, kMax};
    if (m == Member(&PlayerStats::unlockedCharacter)) return {0, 1};
    if (m == Member(&PlayerStats::shopSaleAmount)) return {0, 100};  // per cent off
    if (m == Member(&PlayerStats::artefacts)) return {0, Globals::maxArtefactLevel};
    if (m == Member(&PlayerStats::TutorialStates)) return {0, 1};  // seen or not
    if (field.encoding == Encoding::Flag) return {0, 1};
    // Three digits could spell 999, but each entry is kept in one byte, so 255 is the limit.
    if (field.encoding == Encoding::ByteText) return {0, 255};
    // Six digits per entry end at 999999, the same limit as LoadSave::kIndexedMax. Gold is stored
    // this way too, so it is bound by this and not by the 32-bit maximum.
    if (field.encoding == Encoding::IndexedText) return {0, 999999};
    // Counters, progress, amounts, indices: none is ever below 0.
    return {0, kMax};
}

// The visitor is compiled once for each member type the variant can hold, so a new type in Member
// must also convert to JSON here. Flags come out as true or false and vectors as arrays of
// numbers.
json PlayerRecord::ValueJson(const Field& field, const PlayerStats& record) {
    return std::visit(
        [&](auto member) -> json {
            const auto& value = record.*member;
            // decay_t strips the const and the reference from the type; without it the comparison
            // with DateTime would never be true.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, eng::DateTime>)
                return DateJson(value);
            else
                return json(value);
        },
        field.member);
}

// Entries are filed under the field's name, not its store key, so two rows with the same name
// would overwrite each other. The json object sorts its keys, so the output does not keep table
// order.
json PlayerRecord::ToJson(const PlayerStats& record) {
    json out = json::object();
    for (const Field& f : kFields) out[f.name] = ValueJson(f, record);
    return out;
}

}  // namespace korvun
