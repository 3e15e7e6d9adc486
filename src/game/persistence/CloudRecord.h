#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/PlayerStats.h"

namespace korvun {

// The cloud backup's saved text: one header line with the format version, the length and a
// CRC-32 of the payload, and the time of the backup; then the payload, the whole PlayerStats
// record (every field under its name) serialised and in Base64. Reading checks the header, the
// checksum, the record's class and every field's type, length and range before it gives a
// record: a text that fails any check gives none and a reason.
class CloudRecord {
public:
    static constexpr const char* kClass = "PlayerStats";
    static constexpr const char* kMagic = "SagaOfKorvunSave";
    static constexpr int kVersion = 1;

    // The lengths this game's catalogues give the arrays they size; a longer array does not fit
    // them and is refused, a shorter one is padded with zeros.
    struct Limits {
        size_t gems = 0, materials = 0, equipmentLevels = 0, artefacts = 0, tutorialStates = 0;
        int32_t equipment = 255;  // the highest item index a hero may wear
        int32_t artefactCount = 255;
        // The current record's array lengths.
        static Limits Of(const PlayerStats& current);
    };

    // The Base64 text of the record (the payload); empty when it cannot be serialised.
    static std::string Payload(const PlayerStats& record);
    // The whole saved text: the header, a line break and the payload. description is the time
    // of the backup as text (no line breaks).
    static std::string Frame(const std::string& payload, const std::string& description);
    // The record of a saved text, or none with why.
    static std::optional<PlayerStats> Read(std::string_view text, const Limits& limits, std::string& why);

    static uint32_t Crc32(std::string_view bytes);
};

}  // namespace korvun
