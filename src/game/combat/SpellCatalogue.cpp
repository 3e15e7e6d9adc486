/*
 * Turns the spell table into Spell objects and finds them again by id. Load opens a path, hands
 * the reader to Read and logs the report once reading is over. Read rebuilds spells, byId and
 * trapSprite from scratch; spells owns the objects while byId holds plain pointers to them, so a
 * pointer obtained from Find dies with the next Read. Most faults cost only the field they sit in,
 * so a false result can still leave usable spells behind.
 */
#include "game/combat/SpellCatalogue.h"

#include "engine/platform/DataReader.h"
#include "game/dungeon/AreaCatalogue.h"

namespace korvun {

namespace {
struct PowerEntry {
    const char* name;
    ArtefactPower power;
};
// ParsePower and PowerName both walk this table, so they agree on spelling. The list in Read's
// error text is separate and has to be kept in step by hand.
constexpr PowerEntry kPowers[] = {{"p10_hitMonstersAround", ArtefactPower::p10_hitMonstersAround},
                                  {"malus01_poisonCloud", ArtefactPower::malus01_poisonCloud},
                                  {"spell_rage1", ArtefactPower::spell_rage1},
                                  {"spell_rage2", ArtefactPower::spell_rage2},
                                  {"spell_shield1", ArtefactPower::spell_shield1}};

// An absent colour falls back silently; one that is present but unreadable is reported as well.
eng::Color ColorOr(const eng::DataNode& n, eng::Color fallback) {
    if (!n.present()) return fallback;
    eng::Color c;
    if (n.isString() && AreaCatalogue::ParseColor(n.String(""), c)) return c;
    n.Problem("expected a colour \"#rrggbb\"");
    return fallback;
}

// A [low, high] pair within limits, low not above high.
eng::Vec2 RangeOr(const eng::DataNode& n, eng::Vec2 fallback, float max) {
    if (!n.present()) return fallback;
    if (!n.isArray() || n.size() != 2) {
        n.Problem("expected [low, high]");
        return fallback;
    }
    // The order check runs on whatever the two reads yield, fallbacks included. Equal ends pass,
    // giving a fixed value.
    const float lo = n[0].Float(fallback.x, 0, max), hi = n[1].Float(fallback.y, 0, max);
    if (lo > hi) {
        n.Problem("low is above high");
        return fallback;
    }
    return {lo, hi};
}
}  // namespace

// Writes out only on a match, so the none preset by Read survives an unknown name.
bool SpellCatalogue::ParsePower(const std::string& name, ArtefactPower& out) {
    for (const auto& e : kPowers)
        if (name == e.name) {
            out = e.power;
            return true;
        }
    return false;
}

// A power outside the table also comes back as "none", which ParsePower does not accept.
const char* SpellCatalogue::PowerName(ArtefactPower power) {
    for (const auto& e : kPowers)
        if (power == e.power) return e.name;
    return "none";
}

Spell* SpellCatalogue::Find(const std::string& id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

bool SpellCatalogue::Load(const std::string& file) {
    eng::DataReport report;
    const bool good = Read(eng::DataReader::OpenPath(file, report));
    report.Log();
    return good;
}

bool SpellCatalogue::Read(const eng::DataReader& data) {
    // Clearing comes before the document is checked, so a failed read leaves an empty catalogue,
    // not the previous one.
    spells.clear();
    byId.clear();
    trapSprite = {};
    const eng::DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    root.OnlyKeys({"spells", "trapPicture"});
    trapSprite = {root["trapPicture"].RequiredString().value_or("")};
    if (!root["spells"].ExpectArray(true, 1)) return false;
    for (const eng::DataNode& e : root["spells"].Elements()) {
        if (!e.ExpectObject()) continue;
        e.OnlyKeys({"id", "name", "power", "picture", "floatAnimation", "sound", "effects"});
        const auto id = e["id"].RequiredString();
        const auto powerName = e["power"].RequiredString();
        const auto picture = e["picture"].RequiredString();
        ArtefactPower power = ArtefactPower::none;
        // A bad power does not drop the entry: the spell stays in with ArtefactPower::none, and
        // the load ends as false.
        if (powerName && !ParsePower(*powerName, power))
            e["power"].Problem("\"" + *powerName +
                               "\" is not a spell power (p10_hitMonstersAround, malus01_poisonCloud, spell_rage1, "
                               "spell_rage2, spell_shield1)");
        if (!id) continue;
        // The first entry with an id wins; later ones are skipped.
        if (byId.count(*id)) {
            e["id"].Problem("\"" + *id + "\" is used twice");
            continue;
        }
        auto s = std::make_unique<Spell>();
        s->id = *id;
        s->spellName = e["name"].String(*id, false);
        s->spellSprite = {picture.value_or("")};
        s->spellPower = power;
        s->floatAnimation = e["floatAnimation"].Bool(true);
        s->sound = e["sound"].String("", true);
        const eng::DataNode fx = e["effects"];
        if (fx.ExpectArray(false))
            for (const eng::DataNode& b : fx.Elements()) {
                if (!b.ExpectObject()) continue;
                b.OnlyKeys({"color", "colorLight", "count", "speed", "size", "lifetime", "gravity"});
                Spell::Burst burst;
                burst.color = ColorOr(b["color"], burst.color);
                // Falls back to the colour just read, so a burst giving only "#ff0000" gets the
                // same red here, not white.
                burst.colorLight = ColorOr(b["colorLight"], burst.color);
                burst.count = b["count"].Int(burst.count, 1, 200);
                burst.speed = RangeOr(b["speed"], burst.speed, 2000);
                burst.size = RangeOr(b["size"], burst.size, 200);
                burst.lifetime = RangeOr(b["lifetime"], burst.lifetime, 5);
                burst.gravity = b["gravity"].Float(burst.gravity, -2000, 2000);
                s->bursts.push_back(burst);
            }
        // Must precede the move, which empties s; the object itself stays put, so the pointer
        // remains good as spells grows.
        byId[s->id] = s.get();
        spells.push_back(std::move(s));
    }
    return data.problems() == 0 && !spells.empty();
}

}  // namespace korvun
