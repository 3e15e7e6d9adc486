#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/Spell.h"

namespace eng {
class DataReader;
}

namespace korvun {

// The spell kinds, read from data/catalogues/spells.json; the areas' spell tables name them by id.
class SpellCatalogue {
public:
    // Every problem is one line of the reader's report (file and field); bad entries are
    // skipped. True without problems.
    bool Read(const eng::DataReader& data);
    bool Load(const std::string& file);
    Spell* Find(const std::string& id) const;

    std::vector<std::unique_ptr<Spell>> spells;
    std::map<std::string, Spell*> byId;
    eng::Sprite trapSprite;  // left on a tile whose poison cloud went off

    // The powers a spell on a tile may have, by the name the data gives.
    static bool ParsePower(const std::string& name, ArtefactPower& out);
    static const char* PowerName(ArtefactPower power);
};

}  // namespace korvun
