#include "game/persistence/LoadSave.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/RecordSerialiser.h"
#include "game/core/Globals.h"
#include "game/economy/Equipment.h"

namespace korvun {

namespace {

using eng::KeyValueStore;
using nlohmann::json;

constexpr size_t kIndexedWidth = 6;
constexpr size_t kByteWidth = 3;
constexpr const char* kLocalQuestClass = "LocalQuest";

struct Counter {
    const char* key;
    int32_t PlayerStats::*field;
};

constexpr std::array<Counter, 9> kStatistics{{
    {"TotalMonstersKilled", &PlayerStats::totalMonstersKilled},
    {"TotalHPHealed", &PlayerStats::totalHPHealed},
    {"TotalGoldCollected", &PlayerStats::totalGoldCollected},
    {"TotalGoldSpent", &PlayerStats::totalGoldSpent},
    {"TotalRecourcesCollected", &PlayerStats::totalRecourcesCollected},
    {"TotalRecourcesSpent", &PlayerStats::totalRecourcesSpent},
    {"TotalDamageDealt", &PlayerStats::totalDamageDealt},
    {"TotalRevived", &PlayerStats::totalRevived},
    {"TotalUpgradesPerformed", &PlayerStats::totalUpgradesPerformed},
}};

constexpr std::array<Counter, 9> kQuestCounters{{
    {"QuestMonstersKilled", &PlayerStats::questMonstersKilled},
    {"QuestHPHealed", &PlayerStats::questHPHealed},
    {"QuestGoldCollected", &PlayerStats::questGoldCollected},
    {"QuestGoldSpent", &PlayerStats::questGoldSpent},
    {"QuestResourcesCollected", &PlayerStats::questResourcesCollected},
    {"QuestResourcesSpent", &PlayerStats::questResourcesSpent},
    {"QuestDamageDealt", &PlayerStats::questDamageDealt},
    {"QuestUpgradedTimes", &PlayerStats::questUpgradedTimes},
    {"QuestRevivedTimes", &PlayerStats::questRevivedTimes},
}};

// Equipment kinds with a slot, and the key and array each one saves.
struct EquippedSlot {
    Equipment::EquipmentType type;
    const char* key;
    std::vector<uint8_t> PlayerStats::*field;
};
constexpr std::array<EquippedSlot, 4> kEquippedSlots{{
    {Equipment::EquipmentType::weapon, "EquippedWeapon", &PlayerStats::equippedWeapon},
    {Equipment::EquipmentType::armor, "EquippedArmor", &PlayerStats::equippedArmor},
    {Equipment::EquipmentType::shield, "EquippedShield", &PlayerStats::equippedShield},
    {Equipment::EquipmentType::helmet, "EquippedHelmet", &PlayerStats::equippedHelmet},
}};

PlayerStats& Stats() { return Globals::playerStats; }

// --- store access; `key` is the full key ----------------------------------------------------

int32_t ReadInt(const std::string& key, int32_t def) {
    KeyValueStore* s = LoadSave::store;
    if (!s) return def;
    if (s->KindOf(key) == KeyValueStore::Kind::String) {
        eng::Log::Warn("save: \"%s\" holds text where an integer belongs; using %d", key.c_str(), def);
        return def;
    }
    return s->GetInt(key, def);
}

std::string ReadText(const std::string& key) {
    KeyValueStore* s = LoadSave::store;
    if (!s) return {};
    if (s->KindOf(key) == KeyValueStore::Kind::Int) {
        eng::Log::Warn("save: \"%s\" holds an integer where text belongs; reading it as empty", key.c_str());
        return {};
    }
    return s->GetString(key);
}

// Flags are true only for exactly 1.
bool ReadFlag(const std::string& key, bool def) { return ReadInt(key, def ? 1 : 0) == 1; }

void WriteInt(const std::string& key, int32_t value) {
    if (LoadSave::store) LoadSave::store->SetInt(key, value);
}
void WriteFlag(const std::string& key, bool value) { WriteInt(key, value ? 1 : 0); }
void WriteText(const std::string& key, const std::string& value) {
    if (LoadSave::store) LoadSave::store->SetString(key, value);
}
void FlushIf(bool withSave) {
    if (withSave) LoadSave::Flush();
}

std::string Prefixed(std::string_view name) {
    std::string key = LoadSave::prefKey;
    key += name;
    return key;
}
std::string Prefixed(std::string_view name, int32_t number) { return Prefixed(name) + std::to_string(number); }

// --- encodings --------------------------------------------------------------------------------

// Exactly `text.size()` decimal digits (no sign, no blanks).
bool ParseDigits(std::string_view text, int32_t& out) {
    int32_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

void AppendFixed(std::string& out, uint32_t value, size_t width) {
    char digits[10];
    for (size_t i = width; i-- > 0;) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

std::string ByteText(const std::vector<uint8_t>& bytes) {
    std::string text;
    text.reserve(bytes.size() * kByteWidth);
    for (const uint8_t b : bytes) AppendFixed(text, b, kByteWidth);
    return text;
}

// The local date-time of a value: UTC converts; a time without a kind counts as local wall time.
eng::DateTime AsLocal(const eng::DateTime& t) {
    if (t.Kind() == eng::DateTimeKind::Local) return t;
    if (t.Kind() == eng::DateTimeKind::Utc) return t.ToLocal();
    return eng::DateTime::FromTicks(t.Ticks(), eng::DateTimeKind::Local);
}

std::string DateText(const eng::DateTime& t) { return std::to_string(AsLocal(t).ToBinary()); }

// Leaves `field` alone when the key is absent, empty or not a 64-bit decimal.
void LoadDate(const std::string& key, eng::DateTime& field) {
    const std::string text = ReadText(key);
    if (text.empty()) return;
    int64_t binary = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    if (ec != std::errc() || end != text.data() + text.size()) {
        eng::Log::Warn("save: \"%s\" is not a date-time (\"%.40s\"); keeping the current value", key.c_str(),
                       text.c_str());
        return;
    }
    field = eng::DateTime::FromBinary(binary);
}

// Makes sure a per-character array has an entry for each character.
template <class T>
void EnsureCharacters(std::vector<T>& array) {
    if (array.size() < static_cast<size_t>(Globals::NumberOfCharacters)) array.resize(Globals::NumberOfCharacters);
}

// Entry `n - 1` of a per-character array, or null (logged) for a bad character number.
template <class T>
const T* CharacterEntry(const std::vector<T>& array, int32_t n, const char* what) {
    if (n < 1 || n > Globals::NumberOfCharacters || static_cast<size_t>(n) > array.size()) {
        eng::Log::Warn("save: %s for character %d skipped: characters are 1..%d", what, n,
                       Globals::NumberOfCharacters);
        return nullptr;
    }
    return &array[static_cast<size_t>(n - 1)];
}

void SaveCharacterInt(const std::vector<int32_t>& array, const char* name, int32_t n, bool withSave) {
    if (const int32_t* v = CharacterEntry(array, n, name)) {
        WriteInt(Prefixed(name, n), *v);
        FlushIf(withSave);
    }
}

// --- the local quest record ------------------------------------------------------------------

json QuestFields(const LocalQuest& q) {
    return json{
        {"type", static_cast<int32_t>(q.type)},
        {"_active", q._active},
        {"_expires", AsLocal(q._expires).ToBinary()},
        {"_monsterToKillIndex", q._monsterToKillIndex},
        {"_treasureToCollectIndex", q._treasureToCollectIndex},
        {"_amount", q._amount},
        {"_completed", q._completed},
        {"_rewardIndex", q._rewardIndex},
        {"_rewardAmount", q._rewardAmount},
    };
}

bool GetInt64(const json& fields, const char* name, int64_t& out) {
    const auto it = fields.find(name);
    if (it == fields.end()) return false;
    if (it->is_number_unsigned()) {
        const auto u = it->get<json::number_unsigned_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!it->is_number_integer()) return false;
    out = it->get<json::number_integer_t>();
    return true;
}

bool GetInt32(const json& fields, const char* name, int32_t& out) {
    int64_t v = 0;
    if (!GetInt64(fields, name, v) || v < std::numeric_limits<int32_t>::min() ||
        v > std::numeric_limits<int32_t>::max())
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

std::optional<LocalQuest> QuestFromFields(const json& fields, const std::string& key) {
    LocalQuest q;
    int32_t type = 0;
    int64_t expires = 0;
    const auto active = fields.find("_active");
    const bool ok = GetInt32(fields, "type", type) && (type == 0 || type == 1) && active != fields.end() &&
                    active->is_boolean() && GetInt64(fields, "_expires", expires) &&
                    GetInt32(fields, "_monsterToKillIndex", q._monsterToKillIndex) &&
                    GetInt32(fields, "_treasureToCollectIndex", q._treasureToCollectIndex) &&
                    GetInt32(fields, "_amount", q._amount) && GetInt32(fields, "_completed", q._completed) &&
                    GetInt32(fields, "_rewardIndex", q._rewardIndex) &&
                    GetInt32(fields, "_rewardAmount", q._rewardAmount);
    if (!ok) {
        eng::Log::Warn("save: \"%s\" is a LocalQuest with missing or mistyped members; treated as absent",
                       key.c_str());
        return std::nullopt;
    }
    q.type = static_cast<LocalQuestType>(type);
    q._active = active->get<bool>();
    q._expires = eng::DateTime::FromBinary(expires);
    return q;
}

}  // namespace

bool LoadSave::ExistGoldDelegate(int32_t) { return true; }

// --- plain store access -----------------------------------------------------------------------

int32_t LoadSave::GetInt(const std::string& key, int32_t defaultValue) { return ReadInt(key, defaultValue); }

void LoadSave::SetInt(const std::string& key, int32_t value) { WriteInt(key, value); }

std::string LoadSave::GetString(const std::string& key, const std::string& defaultValue) {
    if (!store || !store->HasKey(key)) return defaultValue;
    if (store->KindOf(key) == KeyValueStore::Kind::Int) {
        eng::Log::Warn("save: \"%s\" holds an integer where text belongs; using the default", key.c_str());
        return defaultValue;
    }
    return store->GetString(key, defaultValue);
}

void LoadSave::SetString(const std::string& key, const std::string& value) { WriteText(key, value); }

void LoadSave::Flush() {
    if (store) store->Flush();  // a failed flush logs and keeps the writes pending
}

// --- loads --------------------------------------------------------------------------------------

void LoadSave::LoadAll() {
    if (!store) eng::Log::Warn("save: no store; the player record gets its defaults");
    PlayerStats& ps = Stats();

    int32_t goldCount = static_cast<int32_t>(ps.gold.size());
    if (goldCount < Globals::NumberOfCharacters) goldCount = Globals::NumberOfCharacters;
    LoadIndexedArray(goldCount, ExistGoldDelegate, ps.gold, "Gold");

    ps.doubleGold = ReadFlag(Prefixed("DoubleGold"), false);
    ps.reviewed = ReadFlag(Prefixed("Reviewed"), false);
    ps.watchedAdInShop = ReadFlag(Prefixed("WatchedAdInShop"), false);
    ps.watchedAdInGame = ReadFlag(Prefixed("WatchedAdInGame"), false);

    EnsureCharacters(ps.exp);
    EnsureCharacters(ps.level);
    EnsureCharacters(ps.HP);
    EnsureCharacters(ps.strength);
    EnsureCharacters(ps.initiative);
    EnsureCharacters(ps.unlockedCharacter);
    for (int32_t n = 1; n <= Globals::NumberOfCharacters; ++n) {
        const auto i = static_cast<size_t>(n - 1);
        ps.exp[i] = ReadInt(Prefixed("EXP", n), 0);
        ps.level[i] = ReadInt(Prefixed("Level", n), 1);
        ps.HP[i] = ReadInt(Prefixed("HP", n), Globals::InitialHP[i]);
        ps.strength[i] = ReadInt(Prefixed("STR", n), Globals::initialStrength[i]);
        ps.initiative[i] = ReadInt(Prefixed("INI", n), Globals::initialInitiative[i]);
        ps.unlockedCharacter[i] = ReadInt(Prefixed("UnlockedCharacter", n), 0);
    }
    ps.unlockedCharacter[0] = 1;  // the first character is always playable

    for (size_t i = 0; i < ps.finishedDungeon.size(); ++i)
        ps.finishedDungeon[i] = ReadInt(Prefixed("LocationsFinished", static_cast<int32_t>(i)), 0);

    ps.selectedChar = ReadInt(Prefixed("Character"), 1);
    ps.sounds = ReadFlag(Prefixed("Sounds"), true);
    ps.music = ReadFlag(Prefixed("Music"), true);
    ps.LegalNoticeShown = ReadFlag(Prefixed("LegalNoticeShown"), false);

    for (const Counter& c : kStatistics) ps.*(c.field) = ReadInt(Prefixed(c.key), 0);

    LoadDate("LastTreasureGeneration", ps.lastTreasureGeneration);
    LoadDate("NextShopRefresh", ps.nextShopRefresh);

    for (const Counter& c : kQuestCounters) ps.*(c.field) = ReadInt(Prefixed(c.key), 0);
}

void LoadSave::LoadShopOffer() {
    PlayerStats& ps = Stats();
    if (ps.shopMaterialsQuantities.size() < ps.shopMaterialsTypes.size())
        eng::Log::Warn("save: shop has %zu stock types but %zu quantities; the extra types load no quantity",
                       ps.shopMaterialsTypes.size(), ps.shopMaterialsQuantities.size());
    for (size_t i = 0; i < ps.shopMaterialsTypes.size(); ++i) {
        const auto k = static_cast<int32_t>(i + 1);
        ps.shopMaterialsTypes[i] = ReadInt(Prefixed("ShopMaterialsTypes", k), 0);
        if (i < ps.shopMaterialsQuantities.size())
            ps.shopMaterialsQuantities[i] = ReadInt(Prefixed("ShopMaterialsQuantities", k), 0);
    }
    ps.shopSlotInSale = ReadInt(Prefixed("ShopSlotInSale"), 0);
    ps.shopSaleAmount = ReadInt(Prefixed("ShopSaleAmount"), 0);
}

void LoadSave::LoadIndexedArray(int32_t _highestIndex, const ExistIndexInArray& _existIndexDelegate,
                                std::vector<int32_t>& _statesArray, const std::string& _prefsKey) {
    const std::string key = Prefixed(_prefsKey);
    if (_highestIndex < 0) {
        eng::Log::Warn("save: \"%s\" loaded with highest index %d; loading none", key.c_str(), _highestIndex);
        _highestIndex = 0;
    }
    if (!_existIndexDelegate) eng::Log::Warn("save: \"%s\" loaded without an index check; reading all", key.c_str());

    const std::string text = ReadText(key);
    const size_t groups = text.size() / kIndexedWidth;
    if (text.size() % kIndexedWidth != 0)
        eng::Log::Warn("save: \"%s\" is %zu characters, not whole groups of %zu; the tail is ignored", key.c_str(),
                       text.size(), kIndexedWidth);

    std::vector<int32_t> values(static_cast<size_t>(_highestIndex), 0);
    int badGroups = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        const bool exists = !_existIndexDelegate || _existIndexDelegate(static_cast<int32_t>(i + 1));
        if (i >= groups || !exists) continue;
        const std::string_view group(text.data() + i * kIndexedWidth, kIndexedWidth);
        if (!ParseDigits(group, values[i])) ++badGroups;
    }
    if (badGroups > 0)
        eng::Log::Warn("save: \"%s\" has %d group(s) that are not six digits; those entries read as 0", key.c_str(),
                       badGroups);
    _statesArray = std::move(values);
}

std::vector<uint8_t> LoadSave::LoadBytesArray(int32_t _objectsCount, const std::string& _prefsKey) {
    const std::string key = Prefixed(_prefsKey);
    if (_objectsCount < 0) {
        eng::Log::Warn("save: \"%s\" loaded with %d entries; loading none", key.c_str(), _objectsCount);
        _objectsCount = 0;
    }
    const std::string text = ReadText(key);
    std::vector<uint8_t> bytes(static_cast<size_t>(_objectsCount), 0);
    int bad = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t at = i * kByteWidth;
        if (at + kByteWidth > text.size()) break;  // a missing or partial group reads "000"
        int32_t v = 0;
        if (ParseDigits(std::string_view(text.data() + at, kByteWidth), v) && v <= 255)
            bytes[i] = static_cast<uint8_t>(v);
        else
            ++bad;
    }
    if (bad > 0)
        eng::Log::Warn("save: \"%s\" has %d entr%s that are not bytes 000..255; read as 0", key.c_str(), bad,
                       bad == 1 ? "y" : "ies");
    return bytes;
}

std::optional<LocalQuest> LoadSave::LoadLocalQuest(int32_t _index) {
    const std::string key = Prefixed("LocalQuest", _index);
    const std::string text = ReadText(key);
    if (text.empty()) return std::nullopt;
    const std::optional<json> fields = eng::RecordSerialiser::FromText(text, kLocalQuestClass);
    if (!fields) {
        eng::Log::Warn("save: \"%s\" cannot be decoded; treated as absent", key.c_str());
        return std::nullopt;
    }
    return QuestFromFields(*fields, key);
}

// --- saves ----------------------------------------------------------------------------------------

void LoadSave::SaveAll() {
    SaveGold(false);
    SaveOptions(false);
    SaveLegalNotice(false);
    Flush();
}

void LoadSave::SaveGold(bool) {
    // Gold always reaches the disk at once.
    const auto& gold = Stats().gold;
    SaveIndexedArray(static_cast<int32_t>(gold.size()), gold, "Gold", true);
}

void LoadSave::SaveExp(int32_t _characterIndex, bool _withSave) {
    SaveCharacterInt(Stats().exp, "EXP", _characterIndex, _withSave);
}
void LoadSave::SaveLevel(int32_t _characterIndex, bool _withSave) {
    SaveCharacterInt(Stats().level, "Level", _characterIndex, _withSave);
}
void LoadSave::SaveStrength(int32_t _characterIndex, bool _withSave) {
    SaveCharacterInt(Stats().strength, "STR", _characterIndex, _withSave);
}
void LoadSave::SaveHP(int32_t _characterIndex, bool _withSave) {
    SaveCharacterInt(Stats().HP, "HP", _characterIndex, _withSave);
}
void LoadSave::SaveInitiative(int32_t _characterIndex, bool _withSave) {
    SaveCharacterInt(Stats().initiative, "INI", _characterIndex, _withSave);
}
void LoadSave::SaveUnlockedCharacter(int32_t _characterIndex, bool _withSave) {
    SaveCharacterInt(Stats().unlockedCharacter, "UnlockedCharacter", _characterIndex, _withSave);
}

void LoadSave::SaveSelectedCharacter(bool _withSave) {
    WriteInt(Prefixed("Character"), Stats().selectedChar);
    FlushIf(_withSave);
}

void LoadSave::SaveFinishedDungeon(bool _withSave) {
    const auto& f = Stats().finishedDungeon;
    for (size_t i = 0; i < f.size(); ++i) WriteInt(Prefixed("LocationsFinished", static_cast<int32_t>(i)), f[i]);
    FlushIf(_withSave);
}

void LoadSave::SaveOptions(bool _withSave) {
    WriteFlag(Prefixed("Sounds"), Stats().sounds);
    WriteFlag(Prefixed("Music"), Stats().music);
    FlushIf(_withSave);
}

void LoadSave::SaveLegalNotice(bool _withSave) {
    WriteFlag(Prefixed("LegalNoticeShown"), Stats().LegalNoticeShown);
    FlushIf(_withSave);
}
void LoadSave::SaveDoubleGold(bool _withSave) {
    WriteFlag(Prefixed("DoubleGold"), Stats().doubleGold);
    FlushIf(_withSave);
}
void LoadSave::SaveReviewed(bool _withSave) {
    WriteFlag(Prefixed("Reviewed"), Stats().reviewed);
    FlushIf(_withSave);
}
void LoadSave::SaveWatchedAdInShop(bool _withSave) {
    WriteFlag(Prefixed("WatchedAdInShop"), Stats().watchedAdInShop);
    FlushIf(_withSave);
}
void LoadSave::SaveWatchedAdInGame(bool _withSave) {
    WriteFlag(Prefixed("WatchedAdInGame"), Stats().watchedAdInGame);
    FlushIf(_withSave);
}

void LoadSave::SaveStatistics(bool _withSave) {
    for (const Counter& c : kStatistics) WriteInt(Prefixed(c.key), Stats().*(c.field));
    FlushIf(_withSave);
}

void LoadSave::SaveQuests(bool _withSave) {
    for (const Counter& c : kQuestCounters) WriteInt(Prefixed(c.key), Stats().*(c.field));
    FlushIf(_withSave);
}

void LoadSave::SaveIndexedArray(int32_t _highestIndex, const std::vector<int32_t>& _statesArray,
                                const std::string& _prefsKey, bool _withSave) {
    const std::string key = Prefixed(_prefsKey);
    if (_highestIndex < 0) {
        eng::Log::Warn("save: \"%s\" saved with highest index %d; writing no entries", key.c_str(), _highestIndex);
        _highestIndex = 0;
    }
    std::string text;
    text.reserve(static_cast<size_t>(_highestIndex) * kIndexedWidth);
    for (size_t i = 0; i < static_cast<size_t>(_highestIndex); ++i) {
        int32_t v = i < _statesArray.size() ? _statesArray[i] : 0;
        // A wider number would shift every later group; clamp so the text stays aligned.
        if (v < 0 || v > kIndexedMax) {
            const int32_t clamped = std::clamp(v, 0, kIndexedMax);
            eng::Log::Warn("save: \"%s\" entry %zu is %d, outside 0..%d; stored as %d", key.c_str(), i + 1, v,
                           kIndexedMax, clamped);
            v = clamped;
        }
        AppendFixed(text, static_cast<uint32_t>(v), kIndexedWidth);
    }
    WriteText(key, text);
    FlushIf(_withSave);
}

void LoadSave::SaveBytesArray(const std::vector<uint8_t>& _array, const std::string& _keyString) {
    WriteText(Prefixed(_keyString), ByteText(_array));
    Flush();
}

void LoadSave::SaveBytesArray(std::vector<uint8_t>& _array, const std::string& _keyString, int32_t _entryIndex,
                              uint8_t _value, bool _withSave, bool _onlyHigherValues) {
    const std::string key = Prefixed(_keyString);
    if (_entryIndex < 1 || static_cast<size_t>(_entryIndex) > _array.size()) {
        eng::Log::Warn("save: \"%s\" has no entry %d (it has %zu); nothing written", key.c_str(), _entryIndex,
                       _array.size());
        return;
    }
    uint8_t& entry = _array[static_cast<size_t>(_entryIndex - 1)];
    if (_onlyHigherValues && entry >= _value) return;
    entry = _value;
    WriteText(key, ByteText(_array));
    FlushIf(_withSave);
}

void LoadSave::SaveEquippedItems(const Equipment& _equipment, int32_t _characterIndex, bool _withSave) {
    const auto slot = std::find_if(kEquippedSlots.begin(), kEquippedSlots.end(),
                                   [&](const EquippedSlot& s) { return s.type == _equipment.equipmentType; });
    if (slot == kEquippedSlots.end()) return;  // pants and boots have no slot
    std::vector<uint8_t>& worn = Stats().*(slot->field);
    EnsureCharacters(worn);
    const uint8_t* current = CharacterEntry(worn, _characterIndex, slot->key);
    if (!current) return;
    SaveBytesArray(worn, slot->key, _characterIndex, *current, true, false);
    FlushIf(_withSave);
}

void LoadSave::SaveLastTreasureGeneration(bool _withSave) {
    WriteText("LastTreasureGeneration", DateText(eng::Clock::Now()));
    FlushIf(_withSave);
    Stats().lastTreasureGeneration = eng::Clock::Now();
}

void LoadSave::SaveLastShopRefresh(bool _withSave) {
    WriteText("NextShopRefresh", DateText(Stats().nextShopRefresh));
    FlushIf(_withSave);
}

void LoadSave::SaveShopOffer(bool _withSave) {
    const PlayerStats& ps = Stats();
    if (ps.shopMaterialsQuantities.size() < ps.shopMaterialsTypes.size())
        eng::Log::Warn("save: shop has %zu stock types but %zu quantities; missing quantities stored as 0",
                       ps.shopMaterialsTypes.size(), ps.shopMaterialsQuantities.size());
    for (size_t i = 0; i < ps.shopMaterialsTypes.size(); ++i) {
        const auto k = static_cast<int32_t>(i + 1);
        WriteInt(Prefixed("ShopMaterialsTypes", k), ps.shopMaterialsTypes[i]);
        WriteInt(Prefixed("ShopMaterialsQuantities", k),
                 i < ps.shopMaterialsQuantities.size() ? ps.shopMaterialsQuantities[i] : 0);
    }
    WriteInt(Prefixed("ShopSlotInSale"), ps.shopSlotInSale);
    WriteInt(Prefixed("ShopSaleAmount"), ps.shopSaleAmount);
    FlushIf(_withSave);
}

void LoadSave::SaveLocalQuest(const LocalQuest& _quest, int32_t _index) {
    const std::string key = Prefixed("LocalQuest", _index);
    const std::string text = eng::RecordSerialiser::ToText(kLocalQuestClass, QuestFields(_quest));
    if (text.empty()) {
        eng::Log::Error("save: \"%s\" could not be serialised; the stored quest is kept", key.c_str());
        return;
    }
    WriteText(key, text);
    Flush();
}

}  // namespace korvun
