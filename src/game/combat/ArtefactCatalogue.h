#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/combat/Artefact.h"

namespace eng {
class DataReader;
}

namespace korvun {

class TreasureCatalogue;

// The artefact records, read from data/catalogues/artefacts.json, in index order (1, 2, 3 ...).
class ArtefactCatalogue {
public:
    // Every problem is one line of the reader's report (file and field); bad entries are skipped.
    // Upgrade materials are resolved against the treasures when given (they must be materials).
    bool Read(const eng::DataReader& data, const TreasureCatalogue* treasures);
    std::vector<Artefact*> All() const;

    std::vector<std::unique_ptr<Artefact>> artefacts;

    static std::optional<ArtefactPower> ParsePower(const std::string& name);
    static const char* PowerName(ArtefactPower power);
};

}  // namespace korvun
