#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/ArtCatalogue.h"
#include "engine/platform/DataReader.h"
#include "game/combat/ArtefactCatalogue.h"
#include "game/combat/MonsterCatalogue.h"
#include "game/combat/SpellCatalogue.h"
#include "game/dungeon/AreaCatalogue.h"
#include "game/economy/EquipmentCatalogue.h"
#include "game/economy/QuestsManager.h"
#include "game/economy/TreasureCatalogue.h"

namespace korvun {

// Every data file of the game, read through the one data reader and checked together, for
// `--check-data` and for every start alike. The catalogues are kept for the session; the
// texts, settings, curves, sounds and music are only checked here (the engine's libraries read
// them where they are used). Besides each file's own format, the rules between files: area
// tables name treasures and spells that exist, spells name sounds that exist, dungeons name bosses that exist, every dungeon has a kind
// that may appear, the sound manager's clips and the playlists name effects and tracks that exist, every "art:"
// picture named in the catalogues is in art.json and every entry of art.json has its file, every
// quest names an English text holding "%quest%", every text the code shows is in English, the
// curves the scenes use come to rest where they must, and no file of the folder is unknown.
class GameData {
public:
    explicit GameData(const std::string& dataDir);
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // No problem in any file.
    bool valid() const { return report.empty(); }

    std::string dataDir;
    eng::DataReport report;  // one line per problem: file, path, message
    TreasureCatalogue treasures;  // before the areas, whose tables point into it
    SpellCatalogue spells;        // likewise: the areas' spell tables
    MonsterCatalogue monsters;    // likewise: area lists and bosses point into it
    AreaCatalogue areas;
    EquipmentCatalogue equipment;  // the dungeons' found items point into it
    ArtefactCatalogue artefacts;  // its upgrade materials point into the treasures
    QuestCatalogue quests;        // the lasting quests' thresholds, rewards and texts
    eng::ArtCatalogue::Table art;  // the picture catalogue (art.json)
    std::string artFolder;         // where the build put its files; empty: none, emoji are drawn

    // The art folder beside the data (installed, or packed in the browser), else the build's.
    static std::string FindArtFolder(const std::string& dataDir);

private:
    void CheckTexts();
    void CheckQuestTexts(const eng::DataReader& questsFile);
    void CheckTextKeys();
    void CheckFolders();
    void CheckSettingsAndCurves();
    void CheckSound(const eng::DataReader& spellsFile);
    void CheckArt(const std::vector<const eng::DataReader*>& namers);

    std::map<std::string, std::string> englishTexts_;  // what every missing text falls back to
    std::string englishFile_;
    std::vector<std::string> englishKeys_;  // every key of its texts, good or bad
};

}  // namespace korvun
