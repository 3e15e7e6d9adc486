/*
 * Builds the areas of the game from a data file: pictures, weights, weighted tables, dungeons and
 * unlock prices. Load opens the file and logs the report, while Read does the work and fills
 * areas, keys and palettes in file order. Each area first gets pictures derived from its key, and
 * AreaReader then replaces those the data names. A problem is reported on its node and reading
 * mostly goes on, so one run can show many mistakes; the result is then false although areas may
 * have been filled. Treasures and spells are looked up by id in the two catalogues passed in,
 * which therefore have to be loaded first.
 */
#include "game/dungeon/AreaCatalogue.h"

#include "engine/platform/DataReader.h"
#include "game/combat/Encounter.h"
#include "game/combat/SpellCatalogue.h"
#include "game/economy/TreasureCatalogue.h"

namespace korvun {

// An unknown role comes out as bright magenta, so a missing colour shows on screen instead of
// stopping the game.
eng::Color AreaPalette::Get(const std::string& role) const {
    auto it = colors.find(role);
    return it == colors.end() ? eng::Color{1, 0, 1, 1} : it->second;
}

bool AreaCatalogue::ParseColor(const std::string& hex, eng::Color& out) {
    if (hex.size() != 7 || hex[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
    // The number has to end where the text ends: "#ff8000" gives 0xff8000, while "#ff80zz" stops
    // at the first z and is refused. On refusal out keeps its value.
    if (*end != '\0') return false;
    out = eng::Color::Hex(static_cast<uint32_t>(v));
    return true;
}

namespace {

// A picture name as the data writes it: a bare kind is one of this area's own pictures.
eng::Sprite PictureName(const std::string& prefix, const std::string& name) {
    // With the prefix "tile:crypt/", "floor2" becomes "tile:crypt/floor2". A name with a colon,
    // such as "tile:forest/floor2", stays as it is, so an area can borrow another's picture.
    return {name.find(':') == std::string::npos ? prefix + name : name};
}

// Reads the optional parts of one area; every problem is reported with its field and leaves the default.
class AreaReader {
public:
    AreaReader(const eng::DataNode& a, const std::string& prefix, const TreasureCatalogue* treasures,
               const SpellCatalogue* spells)
        : a_(a), prefix_(prefix), treasures_(treasures), spells_(spells) {}

    // An absent field leaves out alone, so the picture set before the call remains.
    void Picture(const eng::DataNode& n, eng::Sprite& out) {
        if (n.present()) out = PictureName(prefix_, n.String(out.name, false));
    }

    void Table(const char* field, std::vector<Area::LocationConfig>& out) {
        const eng::DataNode table = a_["tiles"][field];
        if (!table.ExpectArray(false)) return;
        // Entries gather in a list of their own and replace out only when something in them can be
        // drawn. A table that is empty or all zeros therefore leaves the default picture in place.
        std::vector<Area::LocationConfig> read;
        for (const eng::DataNode& e : table.Elements()) {
            if (!e.ExpectObject()) continue;
            e.OnlyKeys({"picture", "weight"});
            if (const auto picture = e["picture"].RequiredString())
                read.push_back({PictureName(prefix_, *picture), e["weight"].Int(100, 0, eng::kMaxWeight)});
        }
        if (TotalWeight(read) > 0)
            out = std::move(read);
        else
            table.Problem("needs at least one entry with a positive weight");
    }

    // Unlike Table, this has no default to fall back on: entries go straight into out, and a table
    // that yields nothing leaves it empty.
    void Treasures(const char* field, std::vector<Area::TreasuresInArea>& out) {
        // Floors draw from these tables on every treasure tile and final chest.
        const eng::DataNode table = a_["treasures"][field];
        if (!table.ExpectArray(true, 1)) return;
        for (const eng::DataNode& e : table.Elements()) {
            if (!e.ExpectObject()) continue;
            e.OnlyKeys({"treasure", "weight"});
            const auto id = e["treasure"].RequiredString();
            if (!id) continue;
            // Without a catalogue (it could not be read, which is reported) nothing is resolved.
            if (!treasures_) continue;
            Treasure* found = treasures_->Find(*id);
            if (!found) {
                e["treasure"].Problem("\"" + *id + "\" is not the id of a treasure in treasures.json");
                continue;
            }
            out.push_back({found, e["weight"].Int(100, 0, eng::kMaxWeight)});
        }
        int64_t sum = 0;
        for (const auto& e : out) sum += e.weight;
        // An empty out is passed over: unknown ids were reported one by one above, and a missing
        // catalogue is no mistake of this table.
        if (sum <= 0 && !out.empty()) {
            table.Problem("needs at least one treasure with a positive weight");
            // Cleared so that FindTreasureByWeight returns null; with a table of zeros it would
            // hand out the first entry.
            out.clear();
        }
    }

    void Spells(std::vector<Area::SpellsInArea>& out) {
        // Spell tiles draw from this table, among the entries whose first dungeon has come.
        const eng::DataNode table = a_["spells"];
        if (!table.ExpectArray(false)) return;
        for (const eng::DataNode& e : table.Elements()) {
            if (!e.ExpectObject()) continue;
            e.OnlyKeys({"spell", "weight", "minDungeon"});
            const auto id = e["spell"].RequiredString();
            // Both numbers are read before the id is judged, so that mistakes in them are reported
            // even when the spell is unknown or there is no catalogue.
            const int weight = e["weight"].Int(100, 0, eng::kMaxWeight);
            const int minDungeon = e["minDungeon"].Int(1, 1, eng::kMaxDungeon);
            if (!id || !spells_) continue;
            Spell* found = spells_->Find(*id);
            if (!found) {
                e["spell"].Problem("\"" + *id + "\" is not the id of a spell in spells.json");
                continue;
            }
            out.push_back({found, weight, minDungeon});
        }
        int64_t sum = 0;
        for (const auto& e : out) sum += e.weight;
        // The sum ignores minDungeon. A table whose spells all start at dungeon 3 passes, and
        // FindSpellByWeight gives null in dungeons 1 and 2.
        if (sum <= 0 && !out.empty()) {
            table.Problem("needs at least one spell with a positive weight");
            out.clear();
        }
    }

    // The area's table holds plain pointers, while owned keeps the encounters alive; owned must
    // last as long as the table is used.
    void Encounters(std::vector<Area::SpecialEncountersInArea>& out,
                    std::vector<std::unique_ptr<SpecialEncounter>>& owned) {
        // Encounter tiles draw from this table, among the entries whose first dungeon has come.
        const eng::DataNode table = a_["specialEncounters"];
        if (!table.ExpectArray(false)) return;
        std::vector<Area::SpecialEncountersInArea> read;
        for (const eng::DataNode& e : table.Elements()) {
            if (!e.ExpectObject()) continue;
            e.OnlyKeys({"kind", "weight", "minDungeon", "picture", "description"});
            const auto kind = e["kind"].RequiredString();
            if (!kind) continue;
            SpecialEncounterType type = SpecialEncounterType::none;
            if (!ParseEncounterKind(*kind, type)) {
                e["kind"].Problem("\"" + *kind + "\" is not an encounter kind");
                continue;
            }
            auto se = std::make_unique<SpecialEncounter>();
            se->type = type;
            Picture(e["picture"], se->specialEncounterSprite);
            se->description = e["description"].String("", true);
            // The pointer has to be taken before the move below empties se. The encounter itself
            // stays at its address, even when owned grows and moves its unique_ptrs.
            read.push_back({se.get(), e["weight"].Int(100, 0, eng::kMaxWeight), e["minDungeon"].Int(1, 1, eng::kMaxDungeon)});
            owned.push_back(std::move(se));
        }
        int64_t sum = 0;
        for (const auto& e : read) sum += e.weight;
        if (sum <= 0 && !read.empty()) {
            table.Problem("needs at least one encounter with a positive weight");
            // The area's table keeps what it had, though the encounters read here remain in owned.
            return;
        }
        out = std::move(read);
    }

    void Weights(Area& area) {
        const eng::DataNode w = a_["weights"];
        if (!w.ExpectObject(false)) return;
        w.OnlyKeys({"nothing", "monster", "treasure", "specialEncounter", "spell"});
        // Each weight falls back to the value already in the area. If the data gives only
        // "monster": 200, the five become 550, 200, 110, 8 and 10.
        area.weightNothing = w["nothing"].Int(area.weightNothing, 0, eng::kMaxWeight);
        area.weightMonster = w["monster"].Int(area.weightMonster, 0, eng::kMaxWeight);
        area.weightTreasure = w["treasure"].Int(area.weightTreasure, 0, eng::kMaxWeight);
        area.weightSpecEncounter = w["specialEncounter"].Int(area.weightSpecEncounter, 0, eng::kMaxWeight);
        area.weightSpell = w["spell"].Int(area.weightSpell, 0, eng::kMaxWeight);
        if (area.weightNothing + area.weightMonster + area.weightTreasure + area.weightSpecEncounter + area.weightSpell <= 0) {
            w.Problem("sum to 0; the defaults are used");
            // These numbers repeat the initial values in Area and have to be changed together with
            // them. The fields were overwritten above, so they cannot serve as defaults any more.
            area.weightNothing = 550, area.weightMonster = 160, area.weightTreasure = 110, area.weightSpecEncounter = 8,
            area.weightSpell = 10;
        }
    }

private:
    static int64_t TotalWeight(const std::vector<Area::LocationConfig>& v) {
        int64_t sum = 0;
        for (const auto& e : v) sum += e.weight;
        return sum;
    }
    // A reference, not a copy: the reader must not outlive the node it was made from. Read creates
    // one for each area inside its loop.
    const eng::DataNode& a_;
    std::string prefix_;
    const TreasureCatalogue* treasures_;
    const SpellCatalogue* spells_;
};

// The key becomes part of picture names such as "tile:crypt/floor", so a colon, a slash, a space
// or a capital letter is refused, and so is an empty key.
bool IsKey(const std::string& key) {
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return !key.empty();
}

}  // namespace

bool ParseEncounterKind(const std::string& name, SpecialEncounterType& out) {
    // Compares against EncounterKindName, so reading and naming share one set of words. Only the
    // values 1 to 8 are tried: a new kind numbered 9 needs a higher bound. On no match out is left
    // as it was.
    for (int t = 1; t <= 8; ++t) {
        if (name == EncounterKindName(static_cast<SpecialEncounterType>(t))) {
            out = static_cast<SpecialEncounterType>(t);
            return true;
        }
    }
    return false;
}

void AreaCatalogue::ReadUnlockPrice(const eng::DataNode& node, int hero, Area& area) {
    if (!node.present() || !node.ExpectObject(false)) return;
    node.OnlyKeys({"currency", "amount"});
    if (hero == 1) {
        node.Problem("hero 1 is never locked; his area takes no unlock price");
        return;
    }
    // A missing currency becomes an empty string, which skips the message below about a wrong
    // word. The amount is read before the currency is judged, so one run can report both.
    const std::string currency = node["currency"].RequiredString().value_or("");
    const std::optional<int> amount = node["amount"].RequiredInt(1, eng::kMaxAmount);
    Currency c = Currency::none;
    if (currency == "gems")
        c = Currency::gems;
    else if (currency == "gold")
        c = Currency::gold;
    else if (!currency.empty())
        node["currency"].Problem("expected \"gems\" or \"gold\", found \"" + currency + "\"");
    // A price half read is no price: the hero waits for his dungeon.
    if (c == Currency::none || !amount) return;
    // Currency and amount are set together or not at all; otherwise the area keeps Currency::none
    // and 0, which means no price.
    area.unlockCurrency = c;
    area.unlockAmount = *amount;
}

bool AreaCatalogue::Load(const std::string& file, const TreasureCatalogue* _treasures, const SpellCatalogue* _spells) {
    eng::DataReport report;
    const bool good = Read(eng::DataReader::OpenPath(file, report), _treasures, _spells);
    // Logged after Read, which adds its problems to the report through the reader, and logged
    // whether or not the result is good.
    report.Log();
    return good;
}

bool AreaCatalogue::Read(const eng::DataReader& data, const TreasureCatalogue* _treasures,
                         const SpellCatalogue* _spells) {
    // The areas hold treasure and spell pointers found in these catalogues, so both have to
    // outlive the areas.
    treasures = _treasures;
    spells = _spells;
    areas.clear();
    keys.clear();
    palettes.clear();
    const eng::DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    const eng::DataNode list = root["areas"];
    if (!list.ExpectArray(true, 1)) return false;
    // The game goes by position: the first area is hero 1's, and so on.
    if (list.size() != 4) list.Problem("expected 4 areas, one per hero, found " + std::to_string(list.size()));
    for (const eng::DataNode& a : list.Elements()) {
        if (!a.ExpectObject()) continue;
        a.OnlyKeys({"key", "name", "hero", "palette", "starrySky", "tiles", "pictures", "weights", "treasures", "spells",
                    "specialEncounters", "dungeons", "unlock"});
        const auto keyRead = a["key"].RequiredString();
        if (keyRead && !IsKey(*keyRead)) a["key"].Problem("expected lower case letters, digits, '_' or '-'");
        // Without a readable key the third area becomes "area3", so its pictures and name still
        // have something to be built from.
        const std::string key = keyRead ? *keyRead : "area" + std::to_string(areas.size() + 1);
        auto area = std::make_unique<Area>();
        area->name = a["name"].String(key, false);
        // 0 stands for an absent field. The number is only checked against the position and never
        // moves an area to another hero.
        const int hero = a["hero"].Int(0, 1, 4);
        if (hero != 0 && hero != static_cast<int>(areas.size() + 1))
            a["hero"].Problem("is " + std::to_string(hero) + ", but this is the area of hero " +
                              std::to_string(areas.size() + 1) + " (the game goes by position)");
        AreaPalette pal;
        pal.starrySky = a["starrySky"].Bool(false);
        if (a["palette"].ExpectObject())
            for (const std::string& role : a["palette"].Keys()) {
                const eng::DataNode c = a["palette"][role];
                eng::Color color;
                if (c.isString() && ParseColor(c.String(""), color))
                    pal.colors[role] = color;
                else
                    c.Problem("expected a colour \"#rrggbb\"");
            }
        // With the key "crypt" the floor picture is "tile:crypt/floor". All these defaults have to
        // be set before the reader runs, since it changes only what the data names.
        const std::string p = "tile:" + key + "/";
        area->key = key;
        // A single entry of weight 100 wins each draw, so the area wears one picture until Table
        // puts a list in its place.
        area->basicSpritesDungeon = {{{p + "floor"}, 100}};
        area->accessibleSpritesDungeon = {{{p + "hidden"}, 100}};
        area->upperWalls = {{{p + "upperwall"}, 100}};
        area->accessibleUpperWallDungeon = {{{p + "upperwall"}, 100}};
        area->WallSpriteCenter = area->WallSpriteUpperCorner = area->WallSpriteLowerCorner = {p + "wall"};
        area->stairsUp = {p + "stairs_up"};
        area->stairsDownLocked = {p + "stairs_down_locked"};
        area->stairsDownUnlocked = {p + "stairs_down_open"};
        area->LocalDoor = {p + "localdoor"};
        area->LocalDoorUnlocked = {p + "localdoor_open"};
        area->DoorLeftTile = {p + "door_left"};
        area->DoorRightTile = {p + "door_right"};
        area->DoorLeftTileUnlocked = {p + "door_left_open"};
        area->DoorRightTileUnlocked = {p + "door_right_open"};
        area->EffectDoorOpen = {p + "flash"};
        area->EffectDoorOpenLocal = {p + "flash_local"};
        area->bridgeSprite = {p + "bridge"};
        area->backdropSprite = {p + "backdrop"};
        // Without a starry sky the name stays empty unless "pictures" gives a "cosmos".
        if (pal.starrySky) area->CosmosBgr = {p + "cosmos"};
        AreaReader reader(a, p, _treasures, _spells);
        if (a["tiles"].ExpectObject(false)) a["tiles"].OnlyKeys({"accessible", "accessibleUpperWall", "floor", "upperWalls"});
        reader.Table("accessible", area->accessibleSpritesDungeon);
        reader.Table("accessibleUpperWall", area->accessibleUpperWallDungeon);
        reader.Table("floor", area->basicSpritesDungeon);
        reader.Table("upperWalls", area->upperWalls);
        const eng::DataNode pics = a["pictures"];
        // Pairs each field name with the sprite it sets. The list serves both the check for
        // unknown names and the reading below, so a new picture field needs a row here and nothing
        // else in this function.
        const std::pair<const char*, eng::Sprite*> named[] = {
            {"stairsUp", &area->stairsUp},
            {"stairsDownLocked", &area->stairsDownLocked},
            {"stairsDownUnlocked", &area->stairsDownUnlocked},
            {"bridge", &area->bridgeSprite},
            {"wallCenter", &area->WallSpriteCenter},
            {"wallUpperCorner", &area->WallSpriteUpperCorner},
            {"wallLowerCorner", &area->WallSpriteLowerCorner},
            {"localDoor", &area->LocalDoor},
            {"localDoorUnlocked", &area->LocalDoorUnlocked},
            {"doorLeftTile", &area->DoorLeftTile},
            {"doorRightTile", &area->DoorRightTile},
            {"doorLeftTileUnlocked", &area->DoorLeftTileUnlocked},
            {"doorRightTileUnlocked", &area->DoorRightTileUnlocked},
            {"effectDoorOpen", &area->EffectDoorOpen},
            {"effectDoorOpenLocal", &area->EffectDoorOpenLocal},
            {"cosmos", &area->CosmosBgr},
            {"backdrop", &area->backdropSprite},
        };
        if (pics.ExpectObject(false)) {
            for (const std::string& field : pics.Keys()) {
                bool known = false;
                for (const auto& [name, sprite] : named) known = known || field == name;
                if (!known) pics[field].Problem("unknown picture field");
            }
            for (const auto& [field, sprite] : named) reader.Picture(pics[field], *sprite);
        }
        reader.Weights(*area);
        if (a["treasures"].ExpectObject())
            a["treasures"].OnlyKeys({"goldHealthStrength", "gems", "materials", "chests"});
        reader.Treasures("goldHealthStrength", area->goldHealthStrengthInArea);
        reader.Treasures("gems", area->gemsInArea);
        reader.Treasures("materials", area->materialsInArea);
        reader.Treasures("chests", area->chestsInArea);
        // Runs after the table is filled, and Treasures adds only entries it has found, so the
        // pointer is not null. A treasure of another type is reported but stays in the table.
        for (size_t c = 0; c < area->chestsInArea.size(); ++c)
            if (area->chestsInArea[c].treasure->treasureType != Treasure::TreasureType::chest)
                a["treasures"]["chests"].Problem("\"" + area->chestsInArea[c].treasure->name + "\" is not a chest");
        reader.Spells(area->spellsInArea);
        reader.Encounters(area->specialEncounterInArea, encounters);
        const eng::DataNode dungeons = a["dungeons"];
        dungeons.ExpectArray(true, 1);
        for (const eng::DataNode& def : dungeons.Elements()) {
            if (!def.ExpectObject()) continue;
            def.OnlyKeys({"name", "floors", "bosses", "story", "storyLocked", "storyUnlocked", "foundEquipment",
                          "foundArtefact", "unlockCharacter"});
            LocationDef ld;
            ld.name = def["name"].RequiredString().value_or("?");
            // A dungeon whose floor count is missing or out of range gets 1 floor, not the 4 that
            // LocationDef starts with.
            ld.FloorsDef = def["floors"].RequiredInt(1, eng::kMaxDungeon).value_or(1);
            // Counts from 1 within the area. FindSpellByWeight compares this number with a spell's
            // minDungeon.
            ld.index = static_cast<int>(area->LocationDefinitions.size() + 1);
            // Collects the strings of an optional list. An absent list leaves out empty, and an
            // entry that is not a string is left out while the others are kept.
            auto strings = [&](const char* field, std::vector<std::string>& out) {
                if (!def[field].ExpectArray(false)) return;
                for (const eng::DataNode& v : def[field].Elements())
                    if (const auto s = v.RequiredString()) out.push_back(*s);
            };
            strings("bosses", ld.bossNames);
            std::vector<std::string> pages;
            strings("story", pages);
            for (const auto& page : pages) ld.story.push_back({PictureName(p, page)});
            reader.Picture(def["storyLocked"], ld.mainStoryImageLocked);
            reader.Picture(def["storyUnlocked"], ld.mainStoryImageUnlocked);
            ld.foundEquipmentName = def["foundEquipment"].String("", false);
            // 0 means no artefact and lies outside the accepted range of 1 to 255: the data says
            // it by omitting the field.
            ld.foundArtefactIndex = def["foundArtefact"].Int(0, 1, 255);
            // Here 0 may be written out and means that the dungeon frees nobody.
            const int u = def["unlockCharacter"].Int(0, 0, 4);
            if (u == 1) {
                def["unlockCharacter"].Problem("hero 1 is never locked; expected 0, 2, 3 or 4");
            } else {
                ld.UnlockCharacter = u;
            }
            area->LocationDefinitions.push_back(ld);
        }
        // The area has not been added yet, so size plus 1 is the number of its own hero.
        ReadUnlockPrice(a["unlock"], static_cast<int>(areas.size() + 1), *area);
        // Keys, palettes and areas run in parallel: index 2 in each belongs to the same area. They
        // have to be added together, with nothing that skips one of them in between.
        keys.push_back(key);
        palettes.push_back(pal);
        areas.push_back(std::move(area));
    }
    // A locked hero no dungeon frees and no price buys could never be played.
    for (size_t h = 1; h < areas.size(); ++h) {
        const int hero = static_cast<int>(h + 1);
        bool freed = areas[h]->unlockCurrency != Currency::none;
        for (const auto& area : areas)
            for (const LocationDef& def : area->LocationDefinitions) freed = freed || def.UnlockCharacter == hero;
        if (!freed)
            list[h].Problem("hero " + std::to_string(hero) +
                            " can never be unlocked: no dungeon has \"unlockCharacter\": " + std::to_string(hero) +
                            " and the area has no \"unlock\" price");
    }
    // A single bad colour is enough for false, even when all four areas were read and are in
    // place.
    return data.problems() == 0 && !areas.empty();
}

}  // namespace korvun
