#pragma once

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

}  // namespace korvun
