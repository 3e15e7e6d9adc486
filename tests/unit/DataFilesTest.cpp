/*
 * Checks that GameData accepts the shipped data without a complaint and describes each kind of
 * damage precisely. The broken-file tests work on a DataCopy: they change, replace or remove a
 * file, build a GameData on the folder, which reads and checks everything in its constructor, and
 * then look at the report's lines. A large table breaks one thing per case and expects one line.
 * Two further tests cover a picture missing from the art folder and several faults at once. All of
 * them rest on the shipped data being faultless, since any problem there would add lines of its
 * own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/scenes/GameData.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TempDir;

// A copy of the shipped data in a fresh folder, to break one thing in.
class DataCopy {
public:
    // Members are constructed before this body runs, so dir_ is ready although it is declared
    // last. The recursive option brings the subfolders along, and a failed copy throws, which
    // fails the test before anything is compared.
    DataCopy() { fs::copy(KORVUN_SOURCE_DATA_DIR, dir_.path() + "/data", fs::copy_options::recursive); }
    std::string path() const { return dir_.path() + "/data"; }
    // Throws when the file is absent or malformed, because a stream that did not open parses like
    // empty text. It therefore suits files that are still intact; broken text goes in through
    // Write.
    json Read(const std::string& name) const {
        std::ifstream in(path() + "/" + name);
        return json::parse(in);
    }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a GameData reads it. The stream creates no folders, so the one named
    // in the path must exist.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path() + "/" + name) << text; }
    // The edit gets the parsed file as a changeable value, where indexing with an unknown key adds
    // that key; this is how a case brings in a setting the game does not know. Writing it back
    // sorts the keys of objects but keeps the order of lists, so positions such as areas[1] still
    // mean the same entry when the expected line names them.
    void Edit(const std::string& name, const std::function<void(json&)>& edit) const {
        json j = Read(name);
        edit(j);
        Write(name, j.dump(1));
    }

private:
    TempDir dir_;
};

TEST(DataFilesTest, TheShippedDataHasNoProblem) {
    // If this test fails, look at it first: the same complaints would turn up in the tests on
    // broken copies and upset their counts.
    const korvun::GameData data(KORVUN_SOURCE_DATA_DIR);
    EXPECT_TRUE(data.valid());
    // Each problem becomes a failure of its own, so the log shows them all and not just that
    // valid() was false.
    for (const auto& line : data.report.lines()) ADD_FAILURE() << line;
    EXPECT_EQ(data.areas.areas.size(), 4u);
    EXPECT_EQ(data.treasures.goldTreasures.size(), 4u);
}

// Each broken file gives exactly one line, naming the file and the path of what is wrong.
TEST(DataFilesTest, EachBrokenFileIsOneLineNamingFileAndPath) {
    // A case does its damage in one of three ways: with `edit` it changes the parsed file, with
    // `text` alone it replaces the contents, and with neither it removes the file.
    struct Case {
        const char* what;
        // Relative to the data folder, and repeated at the start of `line`, since the report puts
        // the folder before it.
        const char* file;
        std::function<void(json&)> edit;  // null: the file is written as `text`
        // Null and empty differ: "" writes an empty file, reported as not valid JSON, while null
        // without an edit removes the file, reported as one that cannot be read.
        const char* text;
        // Positions in a path count from 0, but the numbers of heroes and items count from 1. So
        // areas[3] concerns hero 4, and equipment[5] is expected to have index 6.
        std::string line;  // the start of the one line expected, after "<data dir>/"
    };
    // Each case must break one rule only, as a second complaint fails it. The large numbers test
    // different limits: -2147483649 is one below a 32-bit int and needs the LL suffix,
    // 18446744073709551615 is the highest unsigned 64-bit value, and 1e20 is held as a
    // floating-point number, so its line speaks of a number too large to read whole. In the pop-up
    // case the last key is {1, 0}, so the curve ends at 0 where 1 is needed.
    const Case cases[] = {
        // A wrong type in an optional field: reported, where it once aborted the game.
        {"an optional boolean as a string", "catalogues/areas.json", [](json& j) { j["areas"][0]["starrySky"] = "yes"; },
         nullptr, R"(catalogues/areas.json: areas[0].starrySky: expected true or false, found a string "yes")"},
        {"an optional number as a string", "catalogues/treasures.json",
         [](json& j) { j["treasures"][0]["basicAmount"] = "5"; }, nullptr,
         R"(catalogues/treasures.json: treasures[0].basicAmount: expected a whole number from 1 to 1000000, found a string "5")"},
        {"a text that is not a string", "i18n/en.json", [](json& j) { j["texts"]["UI_play"] = 1; }, nullptr,
         "i18n/en.json: texts.UI_play: expected a string"},
        {"a setting that is not a string", "settings.json", [](json& j) { j["fileServer"] = false; }, nullptr,
         "settings.json: fileServer: expected a string"},
        // A missing required field.
        {"a dungeon without floors", "catalogues/areas.json", [](json& j) { j["areas"][1]["dungeons"][3].erase("floors"); },
         nullptr, "catalogues/areas.json: areas[1].dungeons[3].floors: missing"},
        {"a treasure without a picture", "catalogues/treasures.json", [](json& j) { j["treasures"][2].erase("picture"); },
         nullptr, "catalogues/treasures.json: treasures[2].picture: missing"},
        {"a monster without a figure", "catalogues/monsters.json", [](json& j) { j["monsters"][4].erase("figure"); },
         nullptr, "catalogues/monsters.json: monsters[4].figure: missing"},
        // An index or number out of range.
        {"a hero that cannot be unlocked", "catalogues/areas.json",
         [](json& j) { j["areas"][0]["dungeons"][1]["unlockCharacter"] = 7; }, nullptr,
         "catalogues/areas.json: areas[0].dungeons[1].unlockCharacter: expected a whole number from 0 to 4, found 7"},
        // What a locked hero costs: only heroes 2 to 4 have a price, in gems or gold, of at least 1; each
        // needs a price or a dungeon that frees him.
        {"a price for hero 1, who is never locked", "catalogues/areas.json",
         [](json& j) { j["areas"][0]["unlock"] = {{"currency", "gems"}, {"amount", 10}}; }, nullptr,
         "catalogues/areas.json: areas[0].unlock: hero 1 is never locked"},
        {"an unlock price in an unknown currency", "catalogues/areas.json",
         [](json& j) { j["areas"][1]["unlock"]["currency"] = "coins"; }, nullptr,
         R"(catalogues/areas.json: areas[1].unlock.currency: expected "gems" or "gold", found "coins")"},
        {"an unlock price of nothing", "catalogues/areas.json", [](json& j) { j["areas"][2]["unlock"]["amount"] = 0; },
         nullptr, "catalogues/areas.json: areas[2].unlock.amount: expected a whole number from 1 to 1000000, found 0"},
        {"a hero neither a dungeon nor a price unlocks", "catalogues/areas.json",
         [](json& j) {
             // Hero 4 has two ways to be freed, his price here and a dungeon of the first area,
             // and both have to go. With either one left he could still be unlocked and nothing
             // would be reported. Both fields are optional, so removing them brings no "missing"
             // line.
             j["areas"][3].erase("unlock");
             j["areas"][0]["dungeons"][5].erase("unlockCharacter");
         },
         nullptr, "catalogues/areas.json: areas[3]: hero 4 can never be unlocked"},
        {"a gem out of its count", "catalogues/treasures.json", [](json& j) {
             // Finds the gem by its id and changes it through a reference; with a copy the file
             // would stay intact. The gem stands tenth in the list, hence treasures[9], but is the
             // third gem, hence the expected index 3.
             for (auto& t : j["treasures"])
                 if (t["id"] == "gem3") t["index"] = 9;
         },
         nullptr, "catalogues/treasures.json: treasures[9].index: is 9, expected 3"},
        {"no floors at all", "catalogues/areas.json", [](json& j) { j["areas"][3]["dungeons"][11]["floors"] = 0; }, nullptr,
         "catalogues/areas.json: areas[3].dungeons[11].floors: expected a whole number from 1 to 1000, found 0"},
        // Numbers the game adds up or multiplies have a ceiling, so no sum of them overflows; a
        // whole number is written without a fraction, and a boolean is no number.
        {"a fractional amount", "catalogues/treasures.json", [](json& j) { j["treasures"][0]["basicAmount"] = 0.5; },
         nullptr,
         "catalogues/treasures.json: treasures[0].basicAmount: expected a whole number from 1 to 1000000, found a "
         "fractional number 0.5"},
        {"an amount of nothing", "catalogues/treasures.json", [](json& j) { j["treasures"][4]["basicAmount"] = 0; },
         nullptr, "catalogues/treasures.json: treasures[4].basicAmount: expected a whole number from 1 to 1000000, found 0"},
        {"a negative amount", "catalogues/treasures.json", [](json& j) { j["treasures"][5]["basicAmount"] = -1; },
         nullptr, "catalogues/treasures.json: treasures[5].basicAmount: expected a whole number from 1 to 1000000, found -1"},
        {"a price of true", "catalogues/treasures.json", [](json& j) { j["treasures"][3]["price"] = true; }, nullptr,
         "catalogues/treasures.json: treasures[3].price: expected a whole number from 0 to 1000000, found a boolean true"},
        {"a weight below what an int holds", "catalogues/areas.json",
         [](json& j) { j["areas"][0]["tiles"]["floor"][0]["weight"] = -2147483649LL; }, nullptr,
         "catalogues/areas.json: areas[0].tiles.floor[0].weight: expected a whole number from 0 to 1000000, found "
         "-2147483649"},
        {"tile weights whose sum overflows", "catalogues/areas.json",
         [](json& j) { j["areas"][1]["weights"]["nothing"] = 2147483647; }, nullptr,
         "catalogues/areas.json: areas[1].weights.nothing: expected a whole number from 0 to 1000000, found 2147483647"},
        {"a monster weight beyond any int", "catalogues/monsters.json",
         [](json& j) { j["monsters"][2]["weight"] = 18446744073709551615ULL; }, nullptr,
         "catalogues/monsters.json: monsters[2].weight: expected a whole number from 0 to 1000000, found "
         "18446744073709551615"},
        {"a whole number too long for 64 bits", "catalogues/monsters.json",
         [](json& j) { j["monsters"][2]["maxDungeon"] = 1e20; }, nullptr,
         "catalogues/monsters.json: monsters[2].maxDungeon: expected a whole number from 1 to 1000, found a number too "
         "large to read whole"},
        {"a quest reward beyond the ceiling", "catalogues/quests.json",
         [](json& j) { j["goldRewards"].back() = 2000000000; }, nullptr,
         "catalogues/quests.json: goldRewards[4]: expected a whole number from 1 to 1000000, found 2000000000"},
        {"a loud effect", "sounds.json", [](json& j) { j["effects"]["UItap"]["volume"] = 3; }, nullptr,
         "sounds.json: effects.UItap.volume: expected a number from 0 to 1, found 3"},
        {"a tempo out of range", "music/menuTheme.json", [](json& j) { j["tempo"] = 1000; }, nullptr,
         "music/menuTheme.json: tempo: expected a number from 20 to 400"},
        // An empty list where one is needed.
        {"an area without gems", "catalogues/areas.json", [](json& j) { j["areas"][2]["treasures"]["gems"] = json::array(); },
         nullptr, "catalogues/areas.json: areas[2].treasures.gems: expected at least one entry, found none"},
        {"three gold treasures", "catalogues/treasures.json",
         [](json& j) { j["links"]["goldTreasures"].erase(3); }, nullptr,
         "catalogues/treasures.json: links.goldTreasures: expected at least 4 entries, found 3"},
        {"a track without an order", "music/cryptTheme.json", [](json& j) { j["order"] = json::array(); }, nullptr,
         "music/cryptTheme.json: order: expected at least one entry"},
        {"a curve without keys", "curves.json", [](json& j) { j["windowPop"]["keys"] = json::array(); }, nullptr,
         "curves.json: windowPop.keys: expected at least one entry"},
        // A curve that reads well but leaves what uses it in the wrong place: a window popping
        // up to nothing made the game unplayable with nothing logged.
        {"a pop-up curve ending at 0", "curves.json",
         [](json& j) { j["windowPop"] = {{"keys", {{0, 0, 0, 3.2}, {0.7, 1.08}, {1, 0}}}}; }, nullptr,
         "curves.json: windowPop: ends at 0, must end at 1"},
        {"a flying key that stays grown", "curves.json", [](json& j) { j["keyFlight"] = "linear"; }, nullptr,
         "curves.json: keyFlight: ends at 1, must end at 0"},
        {"a curve the scenes use left out", "curves.json", [](json& j) { j.erase("slideIn"); }, nullptr,
         "curves.json: slideIn: missing (the game animates with it)"},
        {"artefacts that never grow", "curves.json", [](json& j) { j["artefactUpgrade"] = {{"keys", {{0, 0}}}}; },
         nullptr, "curves.json: artefactUpgrade: ends at 0, must end from 0.01 to 1"},
        // Settings: each known one's kind and values, and no unknown ones.
        {"a setting the game does not know", "settings.json", [](json& j) { j["fileserver"] = ""; }, nullptr,
         "settings.json: fileserver: unknown setting"},
        {"adverts neither on nor off", "settings.json", [](json& j) { j["adverts"] = "sometimes"; }, nullptr,
         R"(settings.json: adverts: expected "on" or "off", found "sometimes")"},
        {"saved games in no known place", "settings.json", [](json& j) { j["savedGames"] = "cloud"; }, nullptr,
         R"(settings.json: savedGames: expected "folder" or "webdav", found "cloud")"},
        {"a link that is not a web address", "settings.json", [](json& j) { j["link.twitter"] = "javascript:alert(1)"; },
         nullptr, "settings.json: link.twitter: expected an absolute http or https address with a host"},
        {"a saved-games server over plain http", "settings.json",
         [](json& j) { j["savedGames.webdav.url"] = "http://dav.example.org/korvun/"; }, nullptr,
         "settings.json: savedGames.webdav.url: expected https (plain http only to this machine"},
        // Every text the code shows is in English.
        {"a button text the code asks for", "i18n/en.json", [](json& j) { j["texts"].erase("UI_ok"); }, nullptr,
         "i18n/en.json: texts.UI_ok: missing (the game shows this text)"},
        {"a tutorial hint", "i18n/en.json", [](json& j) { j["texts"].erase("tutorial_07"); }, nullptr,
         "i18n/en.json: texts.tutorial_07: missing"},
        {"an artefact's description", "i18n/en.json", [](json& j) { j["texts"].erase("artefact_desc_12"); }, nullptr,
         "i18n/en.json: texts.artefact_desc_12: missing"},
        // A file the game does not read is named, rather than silently ignored.
        {"a catalogue of no known kind", "catalogues/weapons.json", nullptr, "{}",
         "catalogues/weapons.json: not a file the game reads"},
        {"a stray file in the data folder", "setting.json", nullptr, "{}", "setting.json: not a file the game reads"},
        {"a music file that is no track", "music/notes.txt", nullptr, "la", "music/notes.txt: not a file the game reads"},
        {"an empty areas file", "catalogues/areas.json", nullptr, "", "catalogues/areas.json: not valid JSON"},
        // The equipment catalogue, and the dungeons that hand its items out.
        {"an item of no known kind", "catalogues/equipment.json", [](json& j) { j["equipment"][3]["kind"] = "gloves"; },
         nullptr, R"(catalogues/equipment.json: equipment[3].kind: "gloves" is not a kind)"},
        {"a quiver outside the shield slot", "catalogues/equipment.json",
         [](json& j) { j["equipment"][16]["weaponType"] = "arrow"; }, nullptr,
         "catalogues/equipment.json: equipment[16].weaponType: a quiver (arrow) is worn in the shield slot"},
        {"an item out of its place", "catalogues/equipment.json", [](json& j) { j["equipment"][5]["index"] = 9; },
         nullptr, "catalogues/equipment.json: equipment[5].index: is 9, expected 6"},
        {"an item paid for with a gem as its material", "catalogues/equipment.json",
         [](json& j) { j["equipment"][0]["material"] = "gem1"; }, nullptr,
         R"(catalogues/equipment.json: equipment[0].material: "gem1" is not the id of a material)"},
        {"an item whose picture the catalogue does not have", "catalogues/equipment.json",
         [](json& j) { j["equipment"][2]["picture"] = "art:no-such-item"; }, nullptr,
         R"(catalogues/equipment.json: equipment[2].picture: no picture "no-such-item" in )"},
        {"no equipment catalogue", "catalogues/equipment.json", nullptr, nullptr,
         "catalogues/equipment.json: cannot be read"},
        {"a dungeon handing out another hero's item", "catalogues/areas.json",
         [](json& j) { j["areas"][0]["dungeons"][0]["foundEquipment"] = "short-bow"; }, nullptr,
         R"(catalogues/areas.json: areas[0].dungeons[0].foundEquipment: "short-bow" belongs to hero 2, not to hero 1)"},
        {"a dungeon handing out an item that does not exist", "catalogues/areas.json",
         [](json& j) { j["areas"][2]["dungeons"][4]["foundEquipment"] = "Rusty Sword"; }, nullptr,
         R"(catalogues/areas.json: areas[2].dungeons[4].foundEquipment: "Rusty Sword" is not the id of an equipment item)"},
        {"a found artefact named, not numbered", "catalogues/areas.json",
         [](json& j) { j["areas"][1]["dungeons"][0]["foundArtefact"] = "Lucky Coin"; }, nullptr,
         "catalogues/areas.json: areas[1].dungeons[0].foundArtefact: expected a whole number"},
        // Malformed JSON, and a file that is not there.
        {"malformed JSON", "catalogues/monsters.json", nullptr, "{\"monsters\": [\n  {\"name\": \"Rat\",\n}",
         "catalogues/monsters.json: not valid JSON (parse error at line 3"},
        {"a missing file", "curves.json", nullptr, nullptr, "curves.json: cannot be read"},
        // ...and the files that refer to one that cannot be read say nothing more.
        {"malformed treasures", "catalogues/treasures.json", nullptr, "{\"treasures\": [}",
         "catalogues/treasures.json: not valid JSON"},
        {"malformed areas", "catalogues/areas.json", nullptr, "{\"areas\": ", "catalogues/areas.json: not valid JSON"},
        {"a file that is not a language", "i18n/notes.txt", nullptr, "hello", "i18n/notes.txt: not a language file"},
        // A rule between files broken.
        {"an area naming a treasure that does not exist", "catalogues/areas.json",
         [](json& j) { j["areas"][0]["treasures"]["materials"][0]["treasure"] = "material99"; }, nullptr,
         R"(catalogues/areas.json: areas[0].treasures.materials[0].treasure: "material99" is not the id of a treasure)"},
        {"a dungeon naming a boss that does not exist", "catalogues/areas.json",
         [](json& j) { j["areas"][1]["dungeons"][2]["bosses"] = {"Nobody"}; }, nullptr,
         R"(catalogues/areas.json: areas[1].dungeons[2].bosses[0]: "Nobody" is not a boss)"},
        {"a monster of an area that does not exist", "catalogues/monsters.json",
         [](json& j) { j["monsters"][0]["area"] = "moon"; }, nullptr,
         R"(catalogues/monsters.json: monsters[0].area: "moon" is not the key of an area)"},
        {"an encounter of a kind that does not exist", "catalogues/areas.json",
         [](json& j) { j["areas"][2]["specialEncounters"][3]["kind"] = "dragon"; }, nullptr,
         R"(catalogues/areas.json: areas[2].specialEncounters[3].kind: "dragon" is not an encounter kind)"},
        {"an encounter table whose weights are all 0", "catalogues/areas.json",
         [](json& j) {
             // Every weight has to be 0, because a single positive one keeps the table usable. A
             // weight of 0 is allowed by itself, so the only complaint is about the table as a
             // whole.
             for (auto& e : j["areas"][1]["specialEncounters"]) e["weight"] = 0;
         },
         nullptr, "catalogues/areas.json: areas[1].specialEncounters: needs at least one encounter with a positive weight"},
        {"an encounter picture the catalogue does not have", "catalogues/areas.json",
         [](json& j) { j["areas"][0]["specialEncounters"][1]["picture"] = "art:no-wizard"; }, nullptr,
         R"(catalogues/areas.json: areas[0].specialEncounters[1].picture: no picture "no-wizard" in )"},
        {"an area naming a spell that does not exist", "catalogues/areas.json",
         [](json& j) { j["areas"][3]["spells"][1]["spell"] = "meteor"; }, nullptr,
         R"(catalogues/areas.json: areas[3].spells[1].spell: "meteor" is not the id of a spell)"},
        {"a spell whose power is an artefact's", "catalogues/spells.json",
         [](json& j) { j["spells"][2]["power"] = "p6_fireball"; }, nullptr,
         R"(catalogues/spells.json: spells[2].power: "p6_fireball" is not a spell power)"},
        {"a spell naming a sound that does not exist", "catalogues/spells.json",
         [](json& j) { j["spells"][4]["sound"] = "whoosh"; }, nullptr,
         R"(catalogues/spells.json: spells[4].sound: no effect "whoosh")"},
        {"a spell picture the catalogue does not have", "catalogues/spells.json",
         [](json& j) { j["spells"][0]["picture"] = "art:no-bomb"; }, nullptr,
         R"(catalogues/spells.json: spells[0].picture: no picture "no-bomb" in )"},
        {"malformed spells", "catalogues/spells.json", nullptr, "{\"spells\": [", "catalogues/spells.json: not valid JSON"},
        {"a clip of the sound manager missing", "sounds.json", [](json& j) { j["effects"].erase("UItap"); }, nullptr,
         "sounds.json: effects.UItap: missing (the sound manager plays it)"},
        {"a playlist naming a track that does not exist", "sounds.json", [](json& j) { j["musicClips"][1] = "silence"; },
         nullptr, "sounds.json: musicClips[1]: no track"},
        // A picture name that resolves to nothing, and broken entries of the picture catalogue.
        {"a figure the catalogue does not have", "catalogues/monsters.json",
         [](json& j) { j["monsters"][3]["figure"] = "art:no-such-picture"; }, nullptr,
         R"(catalogues/monsters.json: monsters[3].figure: no picture "no-such-picture" in )"},
        {"a story page the catalogue does not have", "catalogues/areas.json",
         [](json& j) { j["areas"][2]["dungeons"][0]["story"][1] = "art:lost-page"; }, nullptr,
         R"(catalogues/areas.json: areas[2].dungeons[0].story[1]: no picture "lost-page" in )"},
        {"a picture with two sources", "art.json", [](json& j) { j["pictures"]["rat"]["icon"] = "rat"; }, nullptr,
         "art.json: pictures.rat: needs exactly one source"},
        {"an icon on a badge that is not defined", "art.json", [](json& j) { j["pictures"]["chest"]["badge"] = "gold"; },
         nullptr, R"(art.json: pictures.chest.badge: no badge named "gold")"},
        {"a file name reaching out of the art folder", "art.json",
         [](json& j) { j["pictures"]["rat"]["fluent"] = "../../etc/passwd"; }, nullptr,
         "art.json: pictures.rat.fluent: expected a file name of lower-case letters"},
        {"a quest naming a text that does not exist", "catalogues/quests.json",
         [](json& j) { j["quests"]["HPHealed"]["text"] = "quest_nothing"; }, nullptr,
         R"(catalogues/quests.json: quests.HPHealed.text: no English text "quest_nothing")"},
        {"a quest text without its threshold", "catalogues/quests.json",
         [](json& j) { j["quests"]["HPHealed"]["text"] = "UI_completed"; }, nullptr,
         "catalogues/quests.json: quests.HPHealed.text: the English text has no %quest%"},
        {"a joined emoji as fallback", "art.json",
         [](json& j) { j["pictures"]["bear"]["fallback"] = "emoji:\U0001F43B\u200D\u2744\uFE0F"; }, nullptr,
         "art.json: pictures.bear.fallback: the emoji font has no joined emoji"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so the damage of one never reaches the next.
        DataCopy copy;
        // The order matters: an edit wins over a text. The text is tested as a pointer, not for
        // its contents, so the empty text still takes the second branch.
        if (c.edit)
            copy.Edit(c.file, c.edit);
        else if (c.text)
            copy.Write(c.file, c.text);
        else
            fs::remove(copy.path() + "/" + c.file);
        const korvun::GameData data(copy.path());
        // Must be an ASSERT, since the check below reads the first line and there may be none. It
        // also ends the test, so later cases do not run after a wrong count. The lambda runs only
        // on failure and lists all the lines, which shows what the extra ones were.
        ASSERT_EQ(data.report.size(), 1u) << [&] {
            std::ostringstream all;
            for (const auto& l : data.report.lines()) all << l << "\n";
            return all.str();
        }();
        EXPECT_EQ(data.report.lines()[0].rfind(copy.path() + "/" + c.line, 0), 0u) << data.report.lines()[0];
    }
}

// Each entry of the picture catalogue needs its file in the art folder the build wrote.
TEST(DataFilesTest, APictureWhoseFileTheArtFolderLacksIsNamed) {
    DataCopy copy;
    const json art = copy.Read("art.json");
    // The folder has to exist before files.txt is written into it, and GameData takes it as its
    // art folder, as the check on artFolder shows.
    fs::create_directory(copy.path() + "/art");
    std::ostringstream files;
    // Lists the file of each picture except the rat's. The entry cannot be changed here, and
    // reading an absent key of a constant JSON object is undefined, so contains is asked first; a
    // picture without "fluent" must then have "icon". No other picture may use the rat's file, or
    // the list would name it after all.
    for (const auto& [name, entry] : art["pictures"].items())
        if (name != "rat")
            files << (entry.contains("fluent") ? "fluent/" + entry["fluent"].get<std::string>() + ".webp"
                                                : "icons/" + entry["icon"].get<std::string>() + ".svg")
                  << "\n";
    // Only the list is written and no picture at all, yet one line is expected: the check goes by
    // what files.txt names.
    copy.Write("art/files.txt", files.str());
    const korvun::GameData data(copy.path());
    EXPECT_EQ(data.artFolder, copy.path() + "/art");
    ASSERT_EQ(data.report.size(), 1u);
    // Compared in full, unlike the table above. The name 1f400 comes from the rat's entry in the
    // shipped art.json, so giving the rat another picture means changing this line too.
    EXPECT_EQ(data.report.lines()[0], copy.path() + "/art.json: pictures.rat.fluent: no file fluent/1f400.webp in the art folder " +
                                          copy.path() + "/art");
}

// Problems in several files are all reported, not only the first.
TEST(DataFilesTest, EveryProblemIsReportedNotOnlyTheFirst) {
    DataCopy copy;
    // Two faults in one file and one in another, to show that reading stops neither at the first
    // bad field nor at the first bad file.
    copy.Edit("catalogues/areas.json", [](json& j) {
        j["areas"][0]["starrySky"] = "yes";
        // Below the lowest weight allowed, which is 0, so it is refused and the default takes its
        // place.
        j["areas"][3]["weights"]["monster"] = -1;
    });
    copy.Edit("catalogues/monsters.json", [](json& j) { j["monsters"][1]["hpCoef"] = 0; });
    const korvun::GameData data(copy.path());
    // The positions checked next depend on the order of reading: areas before monsters, and within
    // a file from the first area to the last. Another reading order would fail here although the
    // same problems were found.
    ASSERT_EQ(data.report.size(), 3u);
    EXPECT_NE(data.report.lines()[0].find("areas[0].starrySky"), std::string::npos);
    EXPECT_NE(data.report.lines()[1].find("areas[3].weights.monster"), std::string::npos);
    EXPECT_NE(data.report.lines()[2].find("monsters[1].hpCoef"), std::string::npos);
    // The bad values fell back to their defaults; the rest of the data is there.
    EXPECT_FALSE(data.areas.palettes[0].starrySky);
    // 160 is the default for this weight and 1.0 the one for hpCoef, so changing either default in
    // the game means changing it here. Neither the refused -1 nor the 0 may reach the loaded data.
    EXPECT_EQ(data.areas.areas[3]->weightMonster, 160);
    EXPECT_FLOAT_EQ(data.monsters.monsters[1]->hpCoef, 1.0f);
    // A bad field costs only that field: the area that held it is kept, so the count is still
    // four.
    EXPECT_EQ(data.areas.areas.size(), 4u);
}

}  // namespace
