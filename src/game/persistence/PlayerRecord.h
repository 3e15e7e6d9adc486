#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/DateTime.h"
#include "game/core/PlayerStats.h"

namespace korvun {

// The one description of the player record: every field of PlayerStats with the name the game
// knows it by, its store key, encoding and default. The save code and the driver's `state` walk
// this table, and so will the cloud backup: a field added to the record needs only its row here
// (and the build fails until it has one).
class PlayerRecord {
public:
    // How a value is written in the store.
    enum class Encoding : uint8_t {
        Integer,      // a 32-bit integer per key
        Flag,         // 1 or 0 per key; only exactly 1 reads as true
        IndexedText,  // one string, six digits per 1-based catalogue index
        ByteText,     // one string, three digits per byte
        DateText,     // the binary date form as a decimal string; its keys take no prefix
        NotStored,    // set at start by its owner, never written
    };
    // Which keys hold the value.
    enum class Keys : uint8_t {
        One,           // the key itself
        PerCharacter,  // key + character number 1..4, one integer each
        PerEntry0,     // key + position from 0, one integer per array entry ("LocationsFinished0")
        PerEntry1,     // key + position from 1 ("ShopMaterialsTypes1")
    };
    // Who reads it from the store.
    enum class Loader : uint8_t {
        LoadAll,  // LoadSave::LoadAll at start
        Owner,    // the manager whose catalogue or screen sizes the array, during its Init
        None,
    };
    // The save operations that write several fields at once, in table order.
    enum class Group : uint8_t { None, Options, Statistics, Quests, ShopOffer };

    using Member = std::variant<int32_t PlayerStats::*, bool PlayerStats::*, std::vector<int32_t> PlayerStats::*,
                                std::vector<uint8_t> PlayerStats::*, eng::DateTime PlayerStats::*>;

    struct Field {
        const char* name;  // the field's name in the game, the driver's `state` and the backup
        const char* key;   // the store key, or the stem a number is appended to
        Encoding encoding;
        Keys keys;
        Loader loader;
        Member member;
        // The value read when the store has none: `fallback` for a value and for each entry,
        // or `perCharacter` when `hasPerCharacter`.
        int32_t fallback = 0;
        bool hasPerCharacter = false;
        std::array<int32_t, 4> perCharacter{};
        // The least length a load gives the array when its caller names none; 0 when the
        // owner's catalogue gives it.
        int32_t entries = 0;
        Group group = Group::None;
    };

    // Every field, stored ones in the order LoadAll reads them, then those owners load, then
    // those never stored.
    static std::span<const Field> Fields();
    // The row of a member; every member has one.
    template <class M>
    static const Field& Of(M PlayerStats::*member);

    // The values a stored whole number of the row may take (each entry of an array row).
    struct Range {
        int32_t lo;
        int32_t hi;
    };
    static Range RangeOf(const Field& field);

    // The field's value as JSON: numbers, flags, arrays, date-times as ISO 8601 local time.
    static nlohmann::json ValueJson(const Field& field, const PlayerStats& record);
    // The whole record by field name.
    static nlohmann::json ToJson(const PlayerStats& record);

private:
    static const Field& Find(const Member& member);
};

template <class M>
const PlayerRecord::Field& PlayerRecord::Of(M PlayerStats::*member) {
    return Find(Member(member));
}

}  // namespace korvun
