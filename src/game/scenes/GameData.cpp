#include "game/scenes/GameData.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "engine/audio/SoundBank.h"
#include "engine/gfx/Curve.h"
#include "engine/platform/Localisation.h"
#include "game/audio/SoundManager.h"
#include "game/core/Settings.h"
#include "game/economy/QuestsManager.h"
#include "game/ui/Tutorial.h"

namespace korvun {

namespace {
// Every text key and curve the code names (tools/names-in-code.py lists them at build time).
#define TEXT_KEY(name) name,
#define CURVE(name)
const char* const kAskedTextKeys[] = {
#include "NamesInCode.inc"
};
#undef TEXT_KEY
#undef CURVE
#define TEXT_KEY(name)
#define CURVE(name) name,
const char* const kAskedCurves[] = {
#include "NamesInCode.inc"
};
#undef TEXT_KEY
#undef CURVE

// Where the curves the scenes take from curves.json must come to rest at the end of their
// animation (from lowest to highest). A curve the code asks for that is not here need only exist.
struct UsedCurve {
    const char* name;
    float lowest, highest;
    const char* what;
};
constexpr UsedCurve kUsedCurves[] = {
    {"windowPop", 1, 1, "the scale of a window or banner popping up: its full size"},
    {"slideIn", 1, 1, "the share of the way a sliding panel has come: all of it"},
    {"keyFlight", 0, 0, "a flying key's growth: back to its own size when it lands"},
    {"artefactUpgrade", 0.01f, 1, "an artefact's chance at the top level, as a share of its maximum"},
};
}  // namespace

GameData::GameData(const std::string& _dataDir) : dataDir(_dataDir) {
    // A file that cannot be read at all is one line: the files that refer to it are then not
    // checked against it, rather than give a line for every reference.
    const eng::DataReader treasuresFile = eng::DataReader::Open(dataDir, "catalogues/treasures.json", report);
    treasures.Read(treasuresFile);
    const eng::DataReader spellsFile = eng::DataReader::Open(dataDir, "catalogues/spells.json", report);
    spells.Read(spellsFile);
    const eng::DataReader areasFile = eng::DataReader::Open(dataDir, "catalogues/areas.json", report);
    areas.Read(areasFile, treasuresFile.parsed() ? &treasures : nullptr, spellsFile.parsed() ? &spells : nullptr);
    const eng::DataReader monstersFile = eng::DataReader::Open(dataDir, "catalogues/monsters.json", report);
    monsters.Read(monstersFile);
    if (areasFile.parsed() && monstersFile.parsed())
        monsters.Resolve(areas, report, areasFile.file());
    else
        areas.monsters = &monsters;
    const eng::DataReader equipmentFile = eng::DataReader::Open(dataDir, "catalogues/equipment.json", report);
    equipment.Read(equipmentFile, treasuresFile.parsed() ? &treasures : nullptr);
    if (areasFile.parsed() && equipmentFile.parsed()) equipment.Resolve(areas, report, areasFile.file());
    areas.equipment = &equipment;
    CheckTexts();
    CheckSettingsAndCurves();
    CheckSound(spellsFile);
    const eng::DataReader artefactsFile = eng::DataReader::Open(dataDir, "catalogues/artefacts.json", report);
    artefacts.Read(artefactsFile, treasuresFile.parsed() ? &treasures : nullptr);
    const eng::DataReader questsFile = eng::DataReader::Open(dataDir, "catalogues/quests.json", report);
    quests.Read(questsFile);
    CheckQuestTexts(questsFile);
    CheckTextKeys();
    CheckFolders();
    CheckArt({&treasuresFile, &spellsFile, &areasFile, &monstersFile, &equipmentFile, &artefactsFile});
}

std::string GameData::FindArtFolder(const std::string& dataDir) {
    // The build writes a list of the files it put there; a folder without it is no art folder.
    const std::string beside = dataDir + "/art";
    if (eng::ReadDataFile(beside, "files.txt")) return beside;
#ifdef KORVUN_BUILD_ART_DIR
    if (eng::ReadDataFile(KORVUN_BUILD_ART_DIR, "files.txt")) return KORVUN_BUILD_ART_DIR;
#endif
    return {};
}

namespace {
// Every string of a data tree that names a picture of the catalogue.
void ArtNames(const eng::DataNode& node, const std::function<void(const eng::DataNode&)>& visit) {
    if (node.isString()) {
        if (eng::ArtCatalogue::IsArtName(node.String(""))) visit(node);
    } else if (node.isArray()) {
        for (const eng::DataNode& e : node.Elements()) ArtNames(e, visit);
    } else if (node.isObject()) {
        for (const std::string& key : node.Keys()) ArtNames(node[key], visit);
    }
}
}  // namespace

void GameData::CheckArt(const std::vector<const eng::DataReader*>& namers) {
    const eng::DataReader data = eng::DataReader::Open(dataDir, "art.json", report);
    art = eng::ArtCatalogue::Read(data);
    if (!data.parsed()) return;
    for (const eng::DataReader* file : namers)
        if (file->parsed())
            ArtNames(file->root(), [&](const eng::DataNode& n) {
                const std::string name = n.String("");
                const std::string key = name.substr(eng::ArtCatalogue::kPrefix.size());
                if (!art.count(key) && !data.root()["pictures"][key].present())
                    n.Problem("no picture \"" + key + "\" in " + data.file());
            });
    artFolder = FindArtFolder(dataDir);
    if (artFolder.empty()) return;
    std::set<std::string> files;
    const std::string list = eng::ReadDataFile(artFolder, "files.txt").value_or("");
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        if (end > at) files.insert(list.substr(at, end - at));
        at = end + 1;
    }
    for (const auto& [name, picture] : art)
        if (!files.count(picture.File()))
            data.root()["pictures"][name][picture.kind == eng::ArtPicture::Kind::Bitmap ? "fluent" : "icon"].Problem(
                "no file " + picture.File() + " in the art folder " + artFolder);
}

void GameData::CheckTexts() {
    const std::string dir = dataDir + "/i18n";
    bool readable = true;
    bool english = false;
    // Every file here is a language file, whatever its name.
    for (const std::string& file : eng::ListDataFiles(dir, "", readable)) {
        if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) {
            report.Add(dir + "/" + file, "", "not a language file: language files are named <code>.json");
            continue;
        }
        std::string name;
        std::map<std::string, std::string> texts;
        const eng::DataReader data = eng::DataReader::Open(dir, file, report);
        if (data.parsed()) eng::Localisation::ReadLanguage(data, name, texts);
        if (name == "English") {
            englishTexts_ = texts;
            englishFile_ = data.file();
            englishKeys_ = data.root()["texts"].Keys();
        }
        english = english || name == "English";
    }
    if (!readable)
        report.Add(dir, "", "cannot be read");
    else if (!english)
        report.Add(dir, "", "no file has \"language\": \"English\", the language every missing text falls back to");
}

void GameData::CheckFolders() {
    // What the game reads, folder by folder; i18n/ is checked with the texts. A file left in a
    // folder by mistake (an old name, a copy) would be silently ignored otherwise.
    struct Folder {
        const char* name;
        std::vector<std::string> files;  // empty: every .json file is read
        const char* holds;
    };
    const Folder folders[] = {
        {"", {"README.md", "art.json", "curves.json", "settings.json", "sounds.json"}, "the files of the data folder"},
        {"catalogues",
         {"areas.json", "artefacts.json", "equipment.json", "monsters.json", "quests.json", "spells.json",
          "treasures.json"},
         "the catalogues"},
        {"music", {}, "music tracks, named <track>.json"},
    };
    for (const Folder& folder : folders) {
        const std::string dir = folder.name[0] ? dataDir + "/" + folder.name : dataDir;
        bool readable = true;
        for (const std::string& file : eng::ListDataFiles(dir, "", readable)) {
            const bool known = folder.files.empty()
                                   ? file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0
                                   : std::find(folder.files.begin(), folder.files.end(), file) != folder.files.end();
            if (!known) report.Add(dir + "/" + file, "", std::string("not a file the game reads (") + folder.holds + ")");
        }
    }
}

void GameData::CheckTextKeys() {
    // Without English texts that is reported already.
    if (englishTexts_.empty()) return;
    std::vector<std::string> asked(std::begin(kAskedTextKeys), std::end(kAskedTextKeys));
    for (int i = 1; i <= Tutorial::kHints; ++i) asked.push_back(Tutorial::TextKey(i));
    for (const auto& artefact : artefacts.artefacts) asked.push_back("artefact_desc_" + std::to_string(artefact->index));
    const std::string file = englishFile_.empty() ? dataDir + "/i18n" : englishFile_;
    for (const std::string& key : asked)
        // A text that is there but not a string is reported already.
        if (!englishTexts_.count(key) && std::find(englishKeys_.begin(), englishKeys_.end(), key) == englishKeys_.end())
            report.Add(file, "texts." + key, "missing (the game shows this text)");
}

void GameData::CheckQuestTexts(const eng::DataReader& questsFile) {
    // Without English texts that is reported already.
    if (!questsFile.parsed() || englishTexts_.empty()) return;
    const eng::DataNode list = questsFile.root()["quests"];
    if (!list.isObject()) return;
    for (const std::string& key : list.Keys()) {
        const eng::DataNode text = list[key]["text"];
        if (!text.isString()) continue;
        const auto found = englishTexts_.find(text.String(""));
        if (found == englishTexts_.end())
            text.Problem("no English text \"" + text.String("") + "\"");
        else if (found->second.find("%quest%") == std::string::npos)
            text.Problem("the English text has no %quest% for the threshold");
    }
}

void GameData::CheckSettingsAndCurves() {
    // Into copies: the session fills the real tables itself.
    std::map<std::string, std::string> settings;
    Settings::Read(eng::DataReader::Open(dataDir, "settings.json", report), settings);
    std::map<std::string, eng::Curve> curves;
    const eng::DataReader curvesFile = eng::DataReader::Open(dataDir, "curves.json", report);
    if (!eng::CurveLibrary::Read(curvesFile, curves)) return;
    // A well-formed curve can still break what uses it: a window that pops up to size 0 is
    // invisible, so each curve the game asks for must come to rest where its user expects.
    for (const char* name : kAskedCurves)
        if (!curves.count(name)) curvesFile.root()[name].Problem("missing (the game animates with it)");
    for (const UsedCurve& used : kUsedCurves) {
        const eng::DataNode node = curvesFile.root()[used.name];
        const auto found = curves.find(used.name);
        if (found == curves.end()) continue;
        const float end = found->second.Evaluate(1);
        if (end < used.lowest - 0.001f || end > used.highest + 0.001f) {
            char line[240];
            if (used.lowest == used.highest)
                std::snprintf(line, sizeof line, "ends at %g, must end at %g (%s)", end, used.lowest, used.what);
            else
                std::snprintf(line, sizeof line, "ends at %g, must end from %g to %g (%s)", end, used.lowest,
                              used.highest, used.what);
            node.Problem(line);
        }
    }
}

void GameData::CheckSound(const eng::DataReader& spellsFile) {
    const std::string file = dataDir + "/sounds.json";
    std::map<std::string, eng::SynthEffect> effects;
    std::map<std::string, std::vector<std::string>> lists;
    int rate = eng::Synth::kDefaultRate;
    const size_t before = report.size();
    const eng::DataReader data = eng::DataReader::Open(dataDir, "sounds.json", report);
    eng::SoundBank::ReadEffects(data, effects, lists, rate);
    std::map<std::string, eng::Song> songs;
    eng::SoundBank::ReadSongs(dataDir + "/music", report, songs);
    if (!data.parsed()) return;
    const eng::DataNode root = data.root();
    // An effect that failed to read is reported already; only name the ones that are absent.
    const bool effectsRead = report.size() == before;
    const eng::DataNode defined = root["effects"];
    auto exists = [&](const std::string& name) { return effects.count(name) || defined[name].present(); };
    if (effectsRead || !effects.empty())
        for (const auto& [name, field] : SoundManager::ClipFields())
            if (!exists(name)) defined[name].Problem("missing (the sound manager plays it)");
    if (spellsFile.parsed())
        for (const eng::DataNode& e : spellsFile.root()["spells"].Elements()) {
            const eng::DataNode sound = e["sound"];
            if (sound.isString() && !sound.String("").empty() && !exists(sound.String("")))
                sound.Problem("no effect \"" + sound.String("") + "\" in " + data.file());
        }
    const eng::DataNode hits = root["soundHitMonster"];
    if (hits.ExpectArray(true, 1))
        for (size_t i = 0; i < hits.size(); ++i)
            if (hits[i].isString() && !exists(hits[i].String("")))
                hits[i].Problem("no effect named \"" + hits[i].String("") + "\"");
    const eng::DataNode playlist = root["musicClips"];
    if (playlist.ExpectArray(true, 1))
        for (size_t i = 0; i < playlist.size(); ++i) {
            const std::string track = playlist[i].String("");
            if (playlist[i].isString() && !songs.count(track)) {
                // A track that is there but broken is reported already.
                bool readable = true;
                const auto files = eng::ListDataFiles(dataDir + "/music", ".json", readable);
                bool present = false;
                for (const auto& f : files) present = present || f == track + ".json";
                if (!present) playlist[i].Problem("no track " + dataDir + "/music/" + track + ".json");
            }
        }
}

}  // namespace korvun
