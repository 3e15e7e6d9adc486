#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/economy/LocalQuest.h"
#include "game/persistence/PlayerRecord.h"

namespace eng {
class KeyValueStore;
}

namespace korvun {

class Equipment;

// Knows how the player record is laid out in the key-value store, from the rows of
// PlayerRecord: every key, its encoding and its default. No state of its own; saves write the current PlayerStats values, loads overwrite
// them. Bad stored values are logged and read as the key's default.
class LoadSave {
public:
    // The store of this run, set up by the session before any scene exists.
    static inline eng::KeyValueStore* store = nullptr;
    // Prepended to the names of this class's own keys except the two date-time keys.
    static inline const std::string prefKey = "";

    // Whether the catalogue behind an indexed array has an entry with this 1-based index.
    using ExistIndexInArray = std::function<bool(int32_t)>;
    static bool ExistGoldDelegate(int32_t _index);

    // Loads
    static void LoadAll();
    // Fills the two shop stock arrays at the lengths the shop has given them.
    static void LoadShopOffer();
    // Progress past the last dungeon of a hero's area (entry n - 1 for hero n) reads as that
    // last one, with a log line; the areas are known only once the catalogues are in.
    static void LimitFinishedDungeons(const std::vector<int32_t>& _dungeonsPerHero);
    static void LoadIndexedArray(int32_t _highestIndex, const ExistIndexInArray& _existIndexDelegate,
                                 std::vector<int32_t>& _statesArray, const std::string& _prefsKey);
    static std::vector<uint8_t> LoadBytesArray(int32_t _objectsCount, const std::string& _prefsKey);
    // None when the slot has no quest stored or its text cannot be decoded.
    static std::optional<LocalQuest> LoadLocalQuest(int32_t _index);

    // One row of the record table, all its keys. `_entries` is the length an owner gives a
    // catalogue-sized array (indexed texts load every index); -1 keeps the row's own length.
    static void LoadField(const PlayerRecord::Field& _field, int32_t _entries = -1);
    static void SaveField(const PlayerRecord::Field& _field, bool _withSave);

    // Saves. `_withSave` flushes after the write; SaveGold, the two-argument SaveBytesArray,
    // SaveEquippedItems and SaveLocalQuest flush always.
    static void SaveAll();
    static void SaveGold(bool _withSave);
    // `_characterIndex` is the character number 1..4.
    static void SaveExp(int32_t _characterIndex, bool _withSave);
    static void SaveLevel(int32_t _characterIndex, bool _withSave);
    static void SaveStrength(int32_t _characterIndex, bool _withSave);
    static void SaveHP(int32_t _characterIndex, bool _withSave);
    static void SaveInitiative(int32_t _characterIndex, bool _withSave);
    static void SaveUnlockedCharacter(int32_t _characterIndex, bool _withSave);
    static void SaveSelectedCharacter(bool _withSave = false);
    static void SaveFinishedDungeon(bool _withSave);
    static void SaveOptions(bool _withSave);
    static void SaveLegalNotice(bool _withSave);
    static void SaveDoubleGold(bool _withSave);
    static void SaveReviewed(bool _withSave);
    static void SaveWatchedAdInShop(bool _withSave);
    static void SaveWatchedAdInGame(bool _withSave);
    static void SaveStatistics(bool _withSave);
    static void SaveQuests(bool _withSave);
    // Entries outside 0..999999 are written clamped to that range so no group shifts.
    static void SaveIndexedArray(int32_t _highestIndex, const std::vector<int32_t>& _statesArray,
                                 const std::string& _prefsKey, bool _withSave);
    static void SaveBytesArray(const std::vector<uint8_t>& _array, const std::string& _keyString);
    // Sets entry `_entryIndex` (1-based) to `_value`, then writes the whole array.
    static void SaveBytesArray(std::vector<uint8_t>& _array, const std::string& _keyString, int32_t _entryIndex,
                               uint8_t _value, bool _withSave, bool _onlyHigherValues);
    // Writes the key of the item's slot kind (weapon, armor, shield, helmet; other kinds write
    // nothing) from the array entry the caller has already set.
    static void SaveEquippedItems(const Equipment& _equipment, int32_t _characterIndex, bool _withSave);
    static void SaveLastTreasureGeneration(bool _withSave);
    static void SaveLastShopRefresh(bool _withSave);
    static void SaveShopOffer(bool _withSave);
    static void SaveLocalQuest(const LocalQuest& _quest, int32_t _index);

    // Plain store access for the keys single screens keep ("IntroPlayed", "NewWeaponFound1",
    // ...): no prefix, defaults when there is no store or the key holds the other kind.
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static void SetInt(const std::string& key, int32_t value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    // Asks for the pending writes to reach the disk at the end of this frame.
    static void Flush();
    // Commits what was asked for and refreshes the store's last good copy.
    static void Backup();

    // Largest value an indexed-text group holds.
    static constexpr int32_t kIndexedMax = 999999;
};

}  // namespace korvun
