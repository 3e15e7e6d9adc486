/*
 * Turns a player record into a checksummed text and back. For writing, Payload gathers the fields
 * into a JSON object and serialises it, and Frame puts the header line in front. Read goes the
 * other way, from the header through the checksum to the fields, and stops at the first check that
 * fails with a reason in `why`. Both directions walk PlayerRecord::Fields(), so that list decides
 * what a saved text contains and must contain. The functions work on the records passed to them
 * and leave the live game state alone.
 */
#include "game/persistence/CloudRecord.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Base64.h"
#include "engine/platform/RecordSerialiser.h"
#include "game/core/Globals.h"
#include "game/persistence/LoadSave.h"
#include "game/persistence/PlayerRecord.h"

namespace korvun {

namespace {

using nlohmann::json;
using Field = PlayerRecord::Field;

// Passed to both ToText and FromText. Keep the two equal, or reading could refuse a text that
// writing let through.
constexpr size_t kMaxPayloadBytes = 256 * 1024;
constexpr size_t kCharacters = static_cast<size_t>(Globals::NumberOfCharacters);
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// What a field may hold: its length (exact, or at most) and the range of each value.
struct Rule {
    // Only the list branch of ReadField looks at length, exactLength and pad, so rules for single
    // numbers leave length at 0.
    size_t length = 0;
    bool exactLength = false;
    // 64 bits wide, so a value is compared before it is narrowed to the field's own type.
    int64_t lo = 0, hi = kIntMax;
    bool pad = false;  // a shorter list is filled with zeros up to length
};

// Finds the rule by the field's name. A list field without a line of its own falls to the last
// rule, whose length is 0, so any non-empty list would be refused: a new list field needs a line
// here.
Rule RuleOf(std::string_view name, const CloudRecord::Limits& l) {
    auto perCharacter = [](int64_t lo, int64_t hi) { return Rule{kCharacters, true, lo, hi}; };
    auto upTo = [](size_t n, int64_t lo, int64_t hi) { return Rule{n, false, lo, hi, true}; };
    if (name == "selectedChar") return {0, false, 1, Globals::NumberOfCharacters};
    if (name == "gold") return perCharacter(0, LoadSave::kIndexedMax);
    if (name == "exp") return perCharacter(0, kIntMax);
    if (name == "level") return perCharacter(1, kIntMax);
    if (name == "HP" || name == "strength" || name == "initiative") return perCharacter(0, kIntMax);
    if (name == "unlockedCharacter") return perCharacter(0, 1);
    if (name == "finishedDungeon") return {5, true, 0, kIntMax};
    if (name == "equippedWeapon" || name == "equippedShield" || name == "equippedHelmet" || name == "equippedArmor")
        return perCharacter(0, l.equipment);
    // rfind with position 0 matches only at the start of the name, so every field that begins with
    // this word shares the rule.
    if (name.rfind("equippedArtefact", 0) == 0) return perCharacter(0, l.artefactCount);
    if (name == "gems") return upTo(l.gems, 0, LoadSave::kIndexedMax);
    if (name == "materials") return upTo(l.materials, 0, LoadSave::kIndexedMax);
    if (name == "equipmentLevels") return upTo(l.equipmentLevels, 0, LoadSave::kIndexedMax);
    if (name == "artefacts") return upTo(l.artefacts, 0, 255);
    if (name == "TutorialStates") return upTo(l.tutorialStates, 0, 1);
    // At most 64 entries and no padding: a list of 10 stays a list of 10.
    if (name == "shopMaterialsTypes" || name == "shopMaterialsQuantities") return {64, false, 0, kIntMax};
    // The full 32-bit range, so negative values pass here, unlike in the counters below.
    if (name == "shopSlotInSale" || name == "shopSaleAmount") return {0, false, std::numeric_limits<int32_t>::min(), kIntMax};
    // The counters of the statistics and quests.
    return {0, false, 0, kIntMax};
}

// Takes whole numbers only; a JSON 3.0 is a float and is refused. The parser stores non-negative
// numbers as unsigned and negative ones as signed, so both kinds have to be handled.
bool AsInt(const json& v, int64_t& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<json::number_unsigned_t>();
        // A larger value would turn negative in the cast and could then slip into a range that
        // allows negatives.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<json::number_integer_t>();
    return true;
}

// Each Field carries a pointer to its member as a variant, and visit runs the lambda with the
// right type. Date-times are stored as their 64-bit binary form, which ReadField reverses with
// FromBinary; a change to one side needs the same change on the other.
json FieldsOf(const PlayerStats& record) {
    json fields = json::object();
    for (const Field& f : PlayerRecord::Fields()) {
        std::visit(
            [&](auto member) {
                const auto& value = record.*member;
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, eng::DateTime>)
                    fields[f.name] = value.ToBinary();
                else
                    fields[f.name] = value;
            },
            f.member);
    }
    return fields;
}

// One field from the record into `out`, or false with why.
bool ReadField(const Field& f, const json& fields, const CloudRecord::Limits& limits, PlayerStats& out,
               std::string& why) {
    const auto it = fields.find(f.name);
    if (it == fields.end()) {
        why = std::string("the record has no ") + f.name;
        return false;
    }
    const json& v = *it;
    const Rule rule = RuleOf(f.name, limits);
    // Returns false, so a check can set the reason and leave in one statement.
    auto bad = [&](const std::string& what) {
        why = std::string(f.name) + " " + what;
        return false;
    };
    auto inRange = [&](const json& e, int64_t& n) { return AsInt(e, n) && n >= rule.lo && n <= rule.hi; };
    auto rangeText = [&] { return "outside " + std::to_string(rule.lo) + ".." + std::to_string(rule.hi); };
    return std::visit(
        [&](auto member) -> bool {
            auto& target = out.*member;
            using T = std::decay_t<decltype(target)>;
            // The member's type picks the branch at compile time; whatever is not a bool, int32_t
            // or date-time is treated as a list of whole numbers.
            if constexpr (std::is_same_v<T, bool>) {
                if (!v.is_boolean()) return bad("is not true or false");
                target = v.get<bool>();
            } else if constexpr (std::is_same_v<T, int32_t>) {
                int64_t n = 0;
                if (!inRange(v, n)) return bad("is not a whole number " + rangeText());
                target = static_cast<int32_t>(n);
            } else if constexpr (std::is_same_v<T, eng::DateTime>) {
                int64_t n = 0;
                if (!AsInt(v, n)) return bad("is not a date-time");
                target = eng::DateTime::FromBinary(n);
            } else {
                if (!v.is_array()) return bad("is not a list");
                // With a limit of 12 gems, 10 entries pass and 13 give "gems has 13 entries, over
                // 12".
                if (rule.exactLength ? v.size() != rule.length : v.size() > rule.length)
                    return bad("has " + std::to_string(v.size()) + " entries, " + (rule.exactLength ? "not " : "over ") +
                               std::to_string(rule.length));
                // Filled apart from the target, which is replaced only after every entry has
                // passed.
                T values;
                for (const json& e : v) {
                    int64_t n = 0;
                    if (!inRange(e, n)) return bad("holds a value " + rangeText());
                    values.push_back(static_cast<typename T::value_type>(n));
                }
                // Brings a shorter list up to this game's length: 10 entries under a limit of 12
                // get two zeros at the end.
                if (rule.pad) values.resize(rule.length, 0);
                target = std::move(values);
            }
            return true;
        },
        f.member);
}

}  // namespace

// The lengths come from the arrays as they are now, so the record passed in must already be sized;
// with an empty gems array, any saved gems would be refused. The highest wearable index is the
// array's size, capped at 255: 40 entries give 40, 300 give 255.
CloudRecord::Limits CloudRecord::Limits::Of(const PlayerStats& p) {
    Limits l;
    l.gems = p.gems.size();
    l.materials = p.materials.size();
    l.equipmentLevels = p.equipmentLevels.size();
    l.artefacts = p.artefacts.size();
    l.tutorialStates = p.TutorialStates.size();
    l.equipment = static_cast<int32_t>(std::min<size_t>(255, p.equipmentLevels.size()));
    l.artefactCount = static_cast<int32_t>(std::min<size_t>(255, p.artefacts.size()));
    return l;
}

// The common reflected CRC-32, one table lookup per byte. "123456789" gives cbf43926 and an empty
// text gives 0. Changing it would make Read refuse the texts already saved.
uint32_t CloudRecord::Crc32(std::string_view bytes) {
    // Built on the first call and kept for later ones.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (const char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string CloudRecord::Payload(const PlayerStats& record) {
    return eng::RecordSerialiser::ToText(kClass, FieldsOf(record), kMaxPayloadBytes);
}

std::string CloudRecord::Frame(const std::string& payload, const std::string& description) {
    char crc[9];
    // Padded with zeros to eight digits because Read insists on exactly eight; the ninth char of
    // the buffer is the terminator.
    std::snprintf(crc, sizeof crc, "%08x", Crc32(payload));
    std::string line = std::string(kMagic) + " " + std::to_string(kVersion) + " " + std::to_string(payload.size()) +
                       " " + crc;
    // Comes last because Read ignores everything after the fourth part, so it may contain spaces.
    // It must stay short: Read refuses a header line of more than 200 characters.
    if (!description.empty()) line += " " + description;
    return line + "\n" + payload;
}

std::optional<PlayerStats> CloudRecord::Read(std::string_view text, const Limits& limits, std::string& why) {
    const size_t newline = text.find('\n');
    if (newline == std::string_view::npos || newline > 200) {
        why = "no header line";
        return std::nullopt;
    }
    const std::string_view header = text.substr(0, newline);
    const std::string_view payload = text.substr(newline + 1);
    // magic, version, length, checksum, then the description
    std::array<std::string_view, 4> parts;
    size_t at = 0;
    // Cuts the header at single spaces. The fourth part may end with the line, since the
    // description is optional; an earlier part that does so means something is missing.
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t end = std::min(header.find(' ', at), header.size());
        parts[i] = header.substr(at, end - at);
        at = end + 1;
        if (end == header.size() && i + 1 < parts.size()) {
            why = "a header line without version, length and checksum";
            return std::nullopt;
        }
    }
    // The whole part must be digits of the base: "12x" and an empty part both fail.
    auto number = [](std::string_view s, int base, uint64_t& out) {
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
        return !s.empty() && ec == std::errc() && end == s.data() + s.size();
    };
    uint64_t version = 0, length = 0, crc = 0;
    if (parts[0] != kMagic) {
        why = "not a saved game of this game";
        return std::nullopt;
    }
    if (!number(parts[1], 10, version) || version != static_cast<uint64_t>(kVersion)) {
        why = "format version " + std::string(parts[1]) + ", not " + std::to_string(kVersion);
        return std::nullopt;
    }
    // Compared before the checksum, so a text that was cut short is reported by its length.
    if (!number(parts[2], 10, length) || length != payload.size()) {
        why = "the payload is " + std::to_string(payload.size()) + " bytes, the header says " + std::string(parts[2]);
        return std::nullopt;
    }
    if (parts[3].size() != 8 || !number(parts[3], 16, crc) || crc != Crc32(payload)) {
        why = "the checksum does not match";
        return std::nullopt;
    }
    const std::optional<json> fields = eng::RecordSerialiser::FromText(payload, kClass, kMaxPayloadBytes);
    if (!fields || !fields->is_object()) {
        why = "the payload is not a serialised player record";
        return std::nullopt;
    }
    // Starts from a default record, and a failing field drops it whole, so the caller never gets a
    // half-filled one. Names in the payload that Fields() does not list are ignored.
    PlayerStats record;
    for (const Field& f : PlayerRecord::Fields())
        if (!ReadField(f, *fields, limits, record, why)) return std::nullopt;
    return record;
}

}  // namespace korvun
