/*
 * Moves the player record between Globals::playerStats and the key-value store in LoadSave::store,
 * steered by the rows of PlayerRecord: a row's encoding and key style decide which keys it uses
 * and how its value is written. Loads go through checked readers that log a broken value and
 * replace it, so bad data does not stop a load. Saves only write to the store; a separate flush
 * request commits them, which lets several saves share one commit. Local quests take their own
 * path, as JSON fields passed through RecordSerialiser. With no store set, writes are dropped and
 * reads give their defaults.
 */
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

// Digits per entry in an indexed text, where entries sit side by side without separators. The
// width is part of the stored format: with another value, texts already saved would be cut at the
// wrong places.
constexpr size_t kIndexedWidth = 6;
// Digits per entry in a byte text; three are enough for 255. Like the width above, it is fixed by
// the texts already stored.
constexpr size_t kByteWidth = 3;
// Written with each quest by SaveLocalQuest and asked for again by LoadLocalQuest, so both have to
// use the same name.
constexpr const char* kLocalQuestClass = "LocalQuest";

using Field = PlayerRecord::Field;
using Encoding = PlayerRecord::Encoding;
using Keys = PlayerRecord::Keys;

// Equipment kinds with a slot, and the array each one saves (under its row's key).
struct EquippedSlot {
    Equipment::EquipmentType type;
    // Pointer to member rather than a reference, so the constant table can name the array without
    // needing the live record.
    std::vector<uint8_t> PlayerStats::*field;
};
// SaveEquippedItems searches this table by type, so the order of the rows has no meaning. A type
// without a row here is not saved.
constexpr std::array<EquippedSlot, 4> kEquippedSlots{{
    {Equipment::EquipmentType::weapon, &PlayerStats::equippedWeapon},
    {Equipment::EquipmentType::armor, &PlayerStats::equippedArmor},
    {Equipment::EquipmentType::shield, &PlayerStats::equippedShield},
    {Equipment::EquipmentType::helmet, &PlayerStats::equippedHelmet},
}};

PlayerStats& Stats() { return Globals::playerStats; }

// --- store access; `key` is the full key ----------------------------------------------------

int32_t ReadInt(const std::string& key, int32_t def) {
    // The kind is checked before the read, so text under an integer key gives the caller's default
    // and a log line. A missing key also ends in the default, through the store's own GetInt.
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
    // Callers cannot tell a missing store, a missing key and a key of the wrong kind apart: each
    // arrives as empty text and is handled as nothing stored.
    if (!s) return {};
    if (s->KindOf(key) == KeyValueStore::Kind::Int) {
        eng::Log::Warn("save: \"%s\" holds an integer where text belongs; reading it as empty", key.c_str());
        return {};
    }
    return s->GetString(key);
}

// Flags are true only for exactly 1.
bool ReadFlag(const std::string& key, bool def) { return ReadInt(key, def ? 1 : 0) == 1; }

// The write stays uncommitted until a flush is requested. Without a store it is dropped silently.
void WriteInt(const std::string& key, int32_t value) {
    if (LoadSave::store) LoadSave::store->SetInt(key, value);
}
void WriteFlag(const std::string& key, bool value) { WriteInt(key, value ? 1 : 0); }
void WriteText(const std::string& key, const std::string& value) {
    if (LoadSave::store) LoadSave::store->SetString(key, value);
}
// Methods that write several keys pass false to the inner saves and call this once at the end, so
// the whole set is requested as one commit.
void FlushIf(bool withSave) {
    if (withSave) LoadSave::Flush();
}

// Puts LoadSave::prefKey before the name. Methods that take a _prefsKey or _keyString call this
// themselves, so they must be given the bare key; a full key would get the prefix twice.
std::string Prefixed(std::string_view name) {
    std::string key = LoadSave::prefKey;
    key += name;
    return key;
}
// The number follows the name directly, without a separator: "EXP" and 2 give the prefix followed
// by "EXP2".
std::string Prefixed(std::string_view name, int32_t number) { return Prefixed(name) + std::to_string(number); }

// The store key of a row; the two date keys take no prefix.
std::string KeyOf(const Field& f) { return f.encoding == Encoding::DateText ? std::string(f.key) : Prefixed(f.key); }
std::string KeyOf(const Field& f, int32_t number) { return KeyOf(f) + std::to_string(number); }

// Takes an index from 0, not a character number. A row with its own starting values uses them as
// far as they reach; later entries get the common fallback.
int32_t DefaultOf(const Field& f, size_t i) {
    return f.hasPerCharacter && i < f.perCharacter.size() ? f.perCharacter[i] : f.fallback;
}

template <class T>
T& Value(const Field& f) {
    // T must be exactly the type of the row's member. For another type std::get throws, so callers
    // pick T from the row's encoding and key style first.
    return Stats().*std::get<T PlayerStats::*>(f.member);
}

// --- encodings --------------------------------------------------------------------------------

// Exactly `text.size()` decimal digits (no sign, no blanks).
bool ParseDigits(std::string_view text, int32_t& out) {
    // There is no overflow check, so the text must stay short; the callers pass six or three
    // digits, at most 999999. On a bad character `out` keeps its old value, and callers rely on
    // that to leave the entry at 0.
    int32_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

void AppendFixed(std::string& out, uint32_t value, size_t width) {
    // Fills the buffer from the right, so short values get leading zeros: 42 at width 6 becomes
    // "000042". The width may not exceed the 10 places of the buffer. A value with more digits
    // than the width loses its leading ones, so the caller has to limit it first.
    char digits[10];
    for (size_t i = width; i-- > 0;) {
        digits[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(digits, width);
}

// Joins the entries as three-digit groups: {1, 25} becomes "001025". LoadBytesArray is the
// reverse.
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

// Stores the binary form as decimal text, because it is 64 bits wide and the integer writes here
// take 32. LoadDate turns it back.
std::string DateText(const eng::DateTime& t) { return std::to_string(AsLocal(t).ToBinary()); }

// Leaves `field` alone when the key is absent, empty or not a 64-bit decimal.
void LoadDate(const std::string& key, eng::DateTime& field) {
    const std::string text = ReadText(key);
    // Nothing stored is normal for a new player, so it is not logged; the field keeps the value it
    // had before the load.
    if (text.empty()) return;
    int64_t binary = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), binary);
    // from_chars stops at the first character that is no digit and still reports success, so
    // "123abc" would pass as 123. Comparing `end` with the end of the text rejects such a tail.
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
    // Only grows the array, and the new entries are zero. Extra entries beyond the number of
    // characters are kept. Growing can move the storage, so take pointers to entries after this
    // call.
    if (array.size() < static_cast<size_t>(Globals::NumberOfCharacters)) array.resize(Globals::NumberOfCharacters);
}

// Entry `n - 1` of a per-character array, or null (logged) for a bad character number.
template <class T>
const T* CharacterEntry(const std::vector<T>& array, int32_t n, const char* what) {
    // Both limits are needed: the array may be shorter than the number of characters, and it may
    // also be longer.
    if (n < 1 || n > Globals::NumberOfCharacters || static_cast<size_t>(n) > array.size()) {
        eng::Log::Warn("save: %s for character %d skipped: characters are 1..%d", what, n,
                       Globals::NumberOfCharacters);
        return nullptr;
    }
    return &array[static_cast<size_t>(n - 1)];
}

// A stored whole number outside its row's range reads as the nearest value inside, with a
// line naming the key: a broken store never leaves a hero without his dungeons.
int32_t InRange(const Field& f, const std::string& key, int32_t value) {
    // Defaults pass through here as well, because ReadField checks whatever ReadInt returned. A
    // row's fallback should therefore lie inside its own range, or each load of an absent key logs
    // a warning.
    const PlayerRecord::Range r = PlayerRecord::RangeOf(f);
    if (value >= r.lo && value <= r.hi) return value;
    // The row is recognised by its address, so `f` must be the table's own row; a copy would be
    // clamped like other fields.
    if (&f == &PlayerRecord::Of(&PlayerStats::selectedChar)) {
        // Hero 1 is the one always unlocked; his neighbour might not be.
        eng::Log::Warn("save: \"%s\" is %d, not a hero 1..%d; hero 1 is selected", key.c_str(), value, r.hi);
        return 1;
    }
    // With a range of 0..50, for instance, a stored 70 reads as 50 and a stored -3 as 0. Only the
    // value in memory is corrected; the store keeps the old number until the field is saved.
    const int32_t nearest = std::clamp(value, r.lo, r.hi);
    eng::Log::Warn("save: \"%s\" is %d, outside %d..%d; read as %d", key.c_str(), value, r.lo, r.hi, nearest);
    return nearest;
}

int32_t ReadField(const Field& f, const std::string& key, int32_t def) { return InRange(f, key, ReadInt(key, def)); }

// Entry n of a per-character row, from character number n.
void LoadCharacterEntry(const Field& f, int32_t n) {
    // There is no bounds check here: callers run EnsureCharacters on the row's array first and
    // keep n within 1..NumberOfCharacters.
    const auto i = static_cast<size_t>(n - 1);
    Value<std::vector<int32_t>>(f)[i] = ReadField(f, KeyOf(f, n), DefaultOf(f, i));
}

void SaveCharacterInt(const Field& f, int32_t n, bool withSave) {
    // A bad character number has been logged by CharacterEntry; nothing is written then and no
    // flush is requested, even with `withSave` set.
    if (const int32_t* v = CharacterEntry(Value<std::vector<int32_t>>(f), n, f.key)) {
        WriteInt(KeyOf(f, n), *v);
        FlushIf(withSave);
    }
}

void SaveGroup(PlayerRecord::Group group, bool withSave) {
    for (const Field& f : PlayerRecord::Fields())
        if (f.group == group) LoadSave::SaveField(f, false);
    // The rows are written with false, so the group asks for a single flush after its last row.
    FlushIf(withSave);
}

// The length a load gives an array: the owner's, or at least the row's own.
size_t LengthFor(const Field& f, size_t current, int32_t entries) {
    // A length given by the owner wins even when it is shorter than the array, and 0 empties it. A
    // negative one means not given: with 10 entries in memory and 8 in the row, the result is 10.
    if (entries >= 0) return static_cast<size_t>(entries);
    return std::max(current, static_cast<size_t>(f.entries));
}

// --- the local quest record ------------------------------------------------------------------

json QuestFields(const LocalQuest& q) {
    // These names are the stored format and must match the ones QuestFromFields looks up. After a
    // rename on one side, a saved quest would be treated as absent.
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

// Fails for a missing member and for a number with a fraction part, and leaves `out` untouched
// then.
bool GetInt64(const json& fields, const char* name, int64_t& out) {
    const auto it = fields.find(name);
    if (it == fields.end()) return false;
    // The JSON library keeps unsigned numbers as a kind of their own. They are tested first
    // because a value above the int64 maximum would turn negative in the cast.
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
    // The range is checked while the value is still 64 bits wide. Narrowing first would let
    // 4294967297 pass as 1.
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
    // All or nothing: the chain stops at the first missing or mistyped member. Members already
    // written to `q` do no harm, since `q` is returned only when the whole chain holds. The type
    // is limited to 0 and 1 here so that the later cast to LocalQuestType gets a number with a
    // meaning.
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

// Index check for LoadIndexedArray that accepts every index; LoadField passes it for all indexed
// rows.
bool LoadSave::ExistGoldDelegate(int32_t) { return true; }

// --- plain store access -----------------------------------------------------------------------

int32_t LoadSave::GetInt(const std::string& key, int32_t defaultValue) { return ReadInt(key, defaultValue); }

// Does not flush; the caller has to call Flush when the value must be committed.
void LoadSave::SetInt(const std::string& key, int32_t value) { WriteInt(key, value); }

std::string LoadSave::GetString(const std::string& key, const std::string& defaultValue) {
    // Unlike ReadText, this gives the caller's default rather than empty text for a missing key or
    // an integer. An empty text that was really stored is still returned as empty.
    if (!store || !store->HasKey(key)) return defaultValue;
    if (store->KindOf(key) == KeyValueStore::Kind::Int) {
        eng::Log::Warn("save: \"%s\" holds an integer where text belongs; using the default", key.c_str());
        return defaultValue;
    }
    return store->GetString(key, defaultValue);
}

void LoadSave::SetString(const std::string& key, const std::string& value) { WriteText(key, value); }

void LoadSave::Flush() {
    // Committed with the frame's other writes at its end: a pickup's gold and statistics land
    // in one transaction. A failed commit logs and keeps the writes pending.
    if (store) store->RequestFlush();
}

void LoadSave::Backup() {
    if (store) store->Backup();
}

// --- loads --------------------------------------------------------------------------------------

void LoadSave::LoadAll() {
    // A load without a store still runs through the rows, so arrays get their lengths and numbers
    // their defaults. Date fields are the exception: LoadDate keeps what they hold.
    if (!store) eng::Log::Warn("save: no store; the player record gets its defaults");
    const std::span<const Field> rows = PlayerRecord::Fields();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows with another loader are left to the code that owns them, for example through
        // LoadField with the owner's length.
        if (rows[i].loader != PlayerRecord::Loader::LoadAll) continue;
        if (rows[i].keys != Keys::PerCharacter) {
            LoadField(rows[i]);
            continue;
        }
        // Neighbouring per-character rows are read character by character: EXP1, Level1, ..., EXP2.
        size_t end = i;
        // Finds the end of the run of per-character rows and sizes each array on the way, which
        // LoadCharacterEntry needs. The row at `i` passes both tests, so the run has at least one
        // row.
        while (end < rows.size() && rows[end].loader == PlayerRecord::Loader::LoadAll &&
               rows[end].keys == Keys::PerCharacter)
            EnsureCharacters(Value<std::vector<int32_t>>(rows[end++]));
        for (int32_t n = 1; n <= Globals::NumberOfCharacters; ++n)
            for (size_t j = i; j < end; ++j) LoadCharacterEntry(rows[j], n);
        // The loop's own ++i then moves on to the first row after the run.
        i = end - 1;
    }

    PlayerStats& ps = Stats();
    // Set after the rows are read, so that a stored 0 cannot lock the first character.
    ps.unlockedCharacter[0] = 1;  // the first character is always playable
}

void LoadSave::LoadField(const Field& _field, int32_t _entries) {
    const Field& f = _field;
    // Only the Integer encoding uses the key style; the others keep their whole value under one
    // key and return from their case. Integer rows break out of the switch to the code below.
    switch (f.encoding) {
        case Encoding::NotStored: return;
        case Encoding::DateText: LoadDate(KeyOf(f), Value<eng::DateTime>(f)); return;
        case Encoding::Flag: Value<bool>(f) = ReadFlag(KeyOf(f), f.fallback == 1); return;
        case Encoding::IndexedText: {
            std::vector<int32_t>& v = Value<std::vector<int32_t>>(f);
            // Passes the bare key, because LoadIndexedArray adds the prefix itself. LoadBytesArray
            // below works the same way.
            LoadIndexedArray(static_cast<int32_t>(LengthFor(f, v.size(), _entries)), ExistGoldDelegate, v, f.key);
            return;
        }
        case Encoding::ByteText: {
            std::vector<uint8_t>& v = Value<std::vector<uint8_t>>(f);
            const size_t count = LengthFor(f, v.size(), _entries);
            // Only rows with starting values need this test. Once a text is stored it counts, even
            // if its entries are all 000, so starting values do not come back over saved ones.
            if (f.hasPerCharacter && ReadText(KeyOf(f)).empty()) {
                // Nothing stored yet: the starting values.
                v.assign(count, 0);
                for (size_t i = 0; i < count && i < f.perCharacter.size(); ++i)
                    v[i] = static_cast<uint8_t>(f.perCharacter[i]);
                return;
            }
            v = LoadBytesArray(static_cast<int32_t>(count), f.key);
            // LoadBytesArray only knows the limit of a byte, while a row may allow less, so the
            // row's upper limit is applied here.
            const PlayerRecord::Range r = PlayerRecord::RangeOf(f);
            for (size_t i = 0; i < v.size(); ++i)
                if (v[i] > r.hi) {
                    eng::Log::Warn("save: \"%s\" entry %zu is %d, outside %d..%d; read as %d", KeyOf(f).c_str(), i + 1,
                                   v[i], r.lo, r.hi, r.hi);
                    v[i] = static_cast<uint8_t>(r.hi);
                }
            return;
        }
        case Encoding::Integer: break;
    }
    if (f.keys == Keys::One) {
        Value<int32_t>(f) = ReadField(f, KeyOf(f), f.fallback);
        return;
    }
    std::vector<int32_t>& v = Value<std::vector<int32_t>>(f);
    if (f.keys == Keys::PerCharacter) {
        EnsureCharacters(v);
        for (int32_t n = 1; n <= Globals::NumberOfCharacters; ++n) LoadCharacterEntry(f, n);
        return;
    }
    // The array gets its final length before the reads, because that length decides which numbered
    // keys are read.
    v.resize(LengthFor(f, v.size(), _entries));
    // Entry 0 is stored under number 0 for PerEntry0 rows and under number 1 for the others.
    // SaveField has to count the same way, or values would move by one entry.
    const int32_t first = f.keys == Keys::PerEntry0 ? 0 : 1;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string key = KeyOf(f, static_cast<int32_t>(i) + first);
        v[i] = ReadField(f, key, DefaultOf(f, i));
    }
}

void LoadSave::SaveField(const Field& _field, bool _withSave) {
    const Field& f = _field;
    // Mirror of LoadField: a change to the keys or the text form of an encoding has to be made in
    // both. Inner writes do not flush; the one request comes at the end. A NotStored row returns
    // early and asks for no flush.
    switch (f.encoding) {
        case Encoding::NotStored: return;
        case Encoding::DateText: WriteText(KeyOf(f), DateText(Value<eng::DateTime>(f))); break;
        case Encoding::Flag: WriteFlag(KeyOf(f), Value<bool>(f)); break;
        case Encoding::IndexedText: {
            const std::vector<int32_t>& v = Value<std::vector<int32_t>>(f);
            // The array's present length sets the length of the text, so an array that shrank also
            // shortens what is stored.
            SaveIndexedArray(static_cast<int32_t>(v.size()), v, f.key, false);
            break;
        }
        case Encoding::ByteText: WriteText(KeyOf(f), ByteText(Value<std::vector<uint8_t>>(f))); break;
        case Encoding::Integer:
            if (f.keys == Keys::One) {
                WriteInt(KeyOf(f), Value<int32_t>(f));
            } else if (f.keys == Keys::PerCharacter) {
                for (int32_t n = 1; n <= Globals::NumberOfCharacters; ++n) SaveCharacterInt(f, n, false);
            } else {
                const std::vector<int32_t>& v = Value<std::vector<int32_t>>(f);
                const int32_t first = f.keys == Keys::PerEntry0 ? 0 : 1;
                // Writes only the entries the array has now. Numbered keys beyond its end, left
                // from a longer array, are not removed.
                for (size_t i = 0; i < v.size(); ++i) WriteInt(KeyOf(f, static_cast<int32_t>(i) + first), v[i]);
            }
            break;
    }
    FlushIf(_withSave);
}

void LoadSave::LoadShopOffer() {
    // The static references look each row up on the first call only.
    static const Field& types = PlayerRecord::Of(&PlayerStats::shopMaterialsTypes);
    static const Field& quantities = PlayerRecord::Of(&PlayerStats::shopMaterialsQuantities);
    PlayerStats& ps = Stats();
    if (ps.shopMaterialsQuantities.size() < ps.shopMaterialsTypes.size())
        eng::Log::Warn("save: shop has %zu stock types but %zu quantities; the extra types load no quantity",
                       ps.shopMaterialsTypes.size(), ps.shopMaterialsQuantities.size());
    // The arrays are not resized here: the owner has to size both before the call, and the length
    // of the types decides how many offers are read. Type and quantity of one offer share the
    // number k, counted from 1.
    for (size_t i = 0; i < ps.shopMaterialsTypes.size(); ++i) {
        const auto k = static_cast<int32_t>(i + 1);
        ps.shopMaterialsTypes[i] = ReadField(types, KeyOf(types, k), types.fallback);
        if (i < ps.shopMaterialsQuantities.size())
            ps.shopMaterialsQuantities[i] = ReadField(quantities, KeyOf(quantities, k), quantities.fallback);
    }
    // Read through the table row, as these two fields are not part of the paired offers.
    LoadField(PlayerRecord::Of(&PlayerStats::shopSlotInSale));
    LoadField(PlayerRecord::Of(&PlayerStats::shopSaleAmount));
}

void LoadSave::LimitFinishedDungeons(const std::vector<int32_t>& _dungeonsPerHero) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::finishedDungeon);
    std::vector<int32_t>& finished = Stats().finishedDungeon;
    // Meant to run after the record is loaded, as it trims what is in memory and does not write to
    // the store. Heroes missing from either array are left as they are.
    for (size_t i = 0; i < _dungeonsPerHero.size() && i < finished.size(); ++i) {
        // A negative dungeon count is taken as 0. With 10 dungeons for a hero, a loaded 14 becomes
        // 10 and a 7 stays.
        const int32_t last = std::max(0, _dungeonsPerHero[i]);
        if (finished[i] <= last) continue;
        eng::Log::Warn("save: \"%s\" is %d, past the %d dungeons of hero %zu; read as %d",
                       KeyOf(row, static_cast<int32_t>(i)).c_str(), finished[i], last, i + 1, last);
        finished[i] = last;
    }
}

void LoadSave::LoadIndexedArray(int32_t _highestIndex, const ExistIndexInArray& _existIndexDelegate,
                                std::vector<int32_t>& _statesArray, const std::string& _prefsKey) {
    const std::string key = Prefixed(_prefsKey);
    // A negative number cast to size_t would ask for a huge array, so it is turned into 0 first.
    if (_highestIndex < 0) {
        eng::Log::Warn("save: \"%s\" loaded with highest index %d; loading none", key.c_str(), _highestIndex);
        _highestIndex = 0;
    }
    if (!_existIndexDelegate) eng::Log::Warn("save: \"%s\" loaded without an index check; reading all", key.c_str());

    const std::string text = ReadText(key);
    // Only whole groups count. "000003000120" has two groups; with a highest index of 3 the result
    // is 3, 120 and, for the missing group, 0.
    const size_t groups = text.size() / kIndexedWidth;
    if (text.size() % kIndexedWidth != 0)
        eng::Log::Warn("save: \"%s\" is %zu characters, not whole groups of %zu; the tail is ignored", key.c_str(),
                       text.size(), kIndexedWidth);

    std::vector<int32_t> values(static_cast<size_t>(_highestIndex), 0);
    int badGroups = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        // The check is asked with indexes from 1, while the loop counts from 0. An entry it
        // rejects stays 0 even if the text holds a value for it.
        const bool exists = !_existIndexDelegate || _existIndexDelegate(static_cast<int32_t>(i + 1));
        if (i >= groups || !exists) continue;
        const std::string_view group(text.data() + i * kIndexedWidth, kIndexedWidth);
        // On failure ParseDigits does not touch the entry, so it keeps the 0 it was created with.
        if (!ParseDigits(group, values[i])) ++badGroups;
    }
    if (badGroups > 0)
        eng::Log::Warn("save: \"%s\" has %d group(s) that are not six digits; those entries read as 0", key.c_str(),
                       badGroups);
    // The caller's array is replaced only now, in one move, and its length is then exactly the
    // highest index, whatever the text held.
    _statesArray = std::move(values);
}

std::vector<uint8_t> LoadSave::LoadBytesArray(int32_t _objectsCount, const std::string& _prefsKey) {
    const std::string key = Prefixed(_prefsKey);
    if (_objectsCount < 0) {
        eng::Log::Warn("save: \"%s\" loaded with %d entries; loading none", key.c_str(), _objectsCount);
        _objectsCount = 0;
    }
    const std::string text = ReadText(key);
    // All entries start at 0, so the loop only has to fill in the groups it can read. With four
    // entries, "007255300" gives 7, 255, 0 and 0: 300 is no byte and is counted as bad, and the
    // fourth group is missing.
    std::vector<uint8_t> bytes(static_cast<size_t>(_objectsCount), 0);
    int bad = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t at = i * kByteWidth;
        if (at + kByteWidth > text.size()) break;  // a missing or partial group reads "000"
        // Parsed into a wider type because three digits reach 999; the limit of 255 is checked
        // before the cast.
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

// Empty optional means no usable quest: nothing stored, a text that cannot be decoded, or members
// that do not fit. Only the first case stays without a log line, as it is normal.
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
    // Writes gold, the Options rows and the legal notice; the other rows need their own save
    // calls. SaveGold requests a flush even when given false, so the Flush at the end is there for
    // the two writes after it.
    SaveGold(false);
    SaveOptions(false);
    SaveLegalNotice(false);
    Flush();
}

void LoadSave::SaveGold(bool) {
    // Gold always reaches the disk at once.
    static const Field& gold = PlayerRecord::Of(&PlayerStats::gold);
    SaveField(gold, true);
}

// This and the next five savers write one character's entry of one row, and _characterIndex counts
// from 1. Each looks its row up once and leaves the bounds check to SaveCharacterInt.
void LoadSave::SaveExp(int32_t _characterIndex, bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::exp);
    SaveCharacterInt(row, _characterIndex, _withSave);
}
void LoadSave::SaveLevel(int32_t _characterIndex, bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::level);
    SaveCharacterInt(row, _characterIndex, _withSave);
}
void LoadSave::SaveStrength(int32_t _characterIndex, bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::strength);
    SaveCharacterInt(row, _characterIndex, _withSave);
}
void LoadSave::SaveHP(int32_t _characterIndex, bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::HP);
    SaveCharacterInt(row, _characterIndex, _withSave);
}
void LoadSave::SaveInitiative(int32_t _characterIndex, bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::initiative);
    SaveCharacterInt(row, _characterIndex, _withSave);
}
void LoadSave::SaveUnlockedCharacter(int32_t _characterIndex, bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::unlockedCharacter);
    SaveCharacterInt(row, _characterIndex, _withSave);
}

void LoadSave::SaveSelectedCharacter(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::selectedChar);
    SaveField(row, _withSave);
}

void LoadSave::SaveFinishedDungeon(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::finishedDungeon);
    SaveField(row, _withSave);
}

// Which rows are written is decided by the group named in the table, so a new row with this group
// is saved without a change here.
void LoadSave::SaveOptions(bool _withSave) { SaveGroup(PlayerRecord::Group::Options, _withSave); }

void LoadSave::SaveLegalNotice(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::LegalNoticeShown);
    SaveField(row, _withSave);
}
void LoadSave::SaveDoubleGold(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::doubleGold);
    SaveField(row, _withSave);
}
void LoadSave::SaveReviewed(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::reviewed);
    SaveField(row, _withSave);
}
void LoadSave::SaveWatchedAdInShop(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::watchedAdInShop);
    SaveField(row, _withSave);
}
void LoadSave::SaveWatchedAdInGame(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::watchedAdInGame);
    SaveField(row, _withSave);
}

void LoadSave::SaveStatistics(bool _withSave) { SaveGroup(PlayerRecord::Group::Statistics, _withSave); }

void LoadSave::SaveQuests(bool _withSave) { SaveGroup(PlayerRecord::Group::Quests, _withSave); }

// Writes the text that LoadIndexedArray reads. With a highest index of 3, the entries {3, 120}
// become "000003000120000000".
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
        // The text always covers the highest index: a shorter array is filled up with zeros, and a
        // longer one is cut off.
        int32_t v = i < _statesArray.size() ? _statesArray[i] : 0;
        // A wider number would shift every later group; clamp so the text stays aligned.
        if (v < 0 || v > kIndexedMax) {
            const int32_t clamped = std::clamp(v, 0, kIndexedMax);
            eng::Log::Warn("save: \"%s\" entry %zu is %d, outside 0..%d; stored as %d", key.c_str(), i + 1, v,
                           kIndexedMax, clamped);
            // Only the copy being written is clamped; the caller's array keeps its value.
            v = clamped;
        }
        AppendFixed(text, static_cast<uint32_t>(v), kIndexedWidth);
    }
    WriteText(key, text);
    FlushIf(_withSave);
}

// Writes the whole array as it stands and requests the flush itself; the overload below changes
// one entry and leaves the flush to its caller.
void LoadSave::SaveBytesArray(const std::vector<uint8_t>& _array, const std::string& _keyString) {
    WriteText(Prefixed(_keyString), ByteText(_array));
    Flush();
}

void LoadSave::SaveBytesArray(std::vector<uint8_t>& _array, const std::string& _keyString, int32_t _entryIndex,
                              uint8_t _value, bool _withSave, bool _onlyHigherValues) {
    const std::string key = Prefixed(_keyString);
    // _entryIndex counts from 1. A bad one changes neither the array nor the store.
    if (_entryIndex < 1 || static_cast<size_t>(_entryIndex) > _array.size()) {
        eng::Log::Warn("save: \"%s\" has no entry %d (it has %zu); nothing written", key.c_str(), _entryIndex,
                       _array.size());
        return;
    }
    uint8_t& entry = _array[static_cast<size_t>(_entryIndex - 1)];
    // For values that may only rise, such as a best result: with 3 in the entry, a 2 or another 3
    // ends here with no write and no flush.
    if (_onlyHigherValues && entry >= _value) return;
    entry = _value;
    // All entries share one key, so changing one means writing the full text again.
    WriteText(key, ByteText(_array));
    FlushIf(_withSave);
}

void LoadSave::SaveEquippedItems(const Equipment& _equipment, int32_t _characterIndex, bool _withSave) {
    // Only the type of _equipment is used, to choose the array. What gets stored is the value
    // already in the record, so the caller has to update the record before this call.
    const auto slot = std::find_if(kEquippedSlots.begin(), kEquippedSlots.end(),
                                   [&](const EquippedSlot& s) { return s.type == _equipment.equipmentType; });
    if (slot == kEquippedSlots.end()) return;  // pants and boots have no slot
    std::vector<uint8_t>& worn = Stats().*(slot->field);
    // Has to come before CharacterEntry, which rejects a character beyond the end of the array and
    // returns a pointer that a later resize could leave dangling.
    EnsureCharacters(worn);
    const uint8_t* current = CharacterEntry(worn, _characterIndex, PlayerRecord::Of(slot->field).key);
    if (!current) return;
    // The entry is passed its own value, which makes this a plain write of the array. The last
    // argument has to be false: with only higher values allowed, the equal value would be skipped
    // and nothing stored.
    SaveBytesArray(worn, PlayerRecord::Of(slot->field).key, _characterIndex, *current, true, false);
    FlushIf(_withSave);
}

void LoadSave::SaveLastTreasureGeneration(bool _withSave) {
    static const Field& row = PlayerRecord::Of(&PlayerStats::lastTreasureGeneration);
    // Stores the present moment and not the field's earlier value, so the caller does not set the
    // field first.
    WriteText(KeyOf(row), DateText(eng::Clock::Now()));
    FlushIf(_withSave);
    Stats().lastTreasureGeneration = eng::Clock::Now();
}

void LoadSave::SaveLastShopRefresh(bool _withSave) {
    // The field behind this method is nextShopRefresh, despite the method's name.
    static const Field& row = PlayerRecord::Of(&PlayerStats::nextShopRefresh);
    SaveField(row, _withSave);
}

void LoadSave::SaveShopOffer(bool _withSave) {
    static const Field& types = PlayerRecord::Of(&PlayerStats::shopMaterialsTypes);
    static const Field& quantities = PlayerRecord::Of(&PlayerStats::shopMaterialsQuantities);
    const PlayerStats& ps = Stats();
    if (ps.shopMaterialsQuantities.size() < ps.shopMaterialsTypes.size())
        eng::Log::Warn("save: shop has %zu stock types but %zu quantities; missing quantities stored as 0",
                       ps.shopMaterialsTypes.size(), ps.shopMaterialsQuantities.size());
    // Uses the same numbering from 1 as LoadShopOffer. The number of types decides how many pairs
    // are written, and quantities beyond that are not stored.
    for (size_t i = 0; i < ps.shopMaterialsTypes.size(); ++i) {
        const auto k = static_cast<int32_t>(i + 1);
        WriteInt(KeyOf(types, k), ps.shopMaterialsTypes[i]);
        // A missing quantity is written as 0 instead of being skipped, since an older quantity
        // left under the key would otherwise be loaded with the new type.
        WriteInt(KeyOf(quantities, k),
                 i < ps.shopMaterialsQuantities.size() ? ps.shopMaterialsQuantities[i] : 0);
    }
    SaveField(PlayerRecord::Of(&PlayerStats::shopSlotInSale), false);
    SaveField(PlayerRecord::Of(&PlayerStats::shopSaleAmount), false);
    FlushIf(_withSave);
}

void LoadSave::SaveLocalQuest(const LocalQuest& _quest, int32_t _index) {
    const std::string key = Prefixed("LocalQuest", _index);
    const std::string text = eng::RecordSerialiser::ToText(kLocalQuestClass, QuestFields(_quest));
    // Empty text signals failure. Writing it would replace the stored quest with something
    // LoadLocalQuest takes as no quest at all.
    if (text.empty()) {
        eng::Log::Error("save: \"%s\" could not be serialised; the stored quest is kept", key.c_str());
        return;
    }
    WriteText(key, text);
    Flush();
}

}  // namespace korvun
