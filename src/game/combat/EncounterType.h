#pragma once
#include <string>

namespace korvun {

enum class SpecialEncounterType {
    none = 0,
    specialOffer = 1,
    wizard = 2,
    well = 3,
    fountain = 4,
    quest = 5,
    teleport2floors = 6,
    teleportToBottom = 7,
    calculations = 8,
};

// The name the data and the driver give each kind.
inline const char* EncounterKindName(SpecialEncounterType type) {
    switch (type) {
        case SpecialEncounterType::specialOffer: return "specialOffer";
        case SpecialEncounterType::wizard: return "wizard";
        case SpecialEncounterType::well: return "well";
        case SpecialEncounterType::fountain: return "fountain";
        case SpecialEncounterType::quest: return "quest";
        case SpecialEncounterType::teleport2floors: return "teleport2floors";
        case SpecialEncounterType::teleportToBottom: return "teleportToBottom";
        case SpecialEncounterType::calculations: return "calculations";
        case SpecialEncounterType::none: break;
    }
    return "none";
}

// The kind a name gives; false for an unknown name.
bool ParseEncounterKind(const std::string& name, SpecialEncounterType& out);

}  // namespace korvun
