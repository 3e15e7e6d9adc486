// Every data file through the data reader and the reader of its kind. The first byte names the
// file; the others the shipped data stands in for, so the rules between files run too.
#include <map>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundBank.h"
#include "engine/gfx/ArtCatalogue.h"
#include "engine/gfx/Curve.h"
#include "engine/platform/DataReader.h"
#include "engine/platform/Localisation.h"
#include "game/core/Settings.h"
#include "game/scenes/GameData.h"
#include "platform/null/NullPlatform.h"

using namespace korvun;

namespace {

// The position here is the case number in ReadOne, so a new or moved entry needs its case changed
// too. Index 2, the areas, is also used by name in ShippedAreas and in the Resolve calls.
const char* const kFiles[] = {
    "catalogues/treasures.json", "catalogues/spells.json", "catalogues/areas.json", "catalogues/monsters.json",
    "catalogues/equipment.json", "catalogues/artefacts.json", "catalogues/quests.json", "settings.json",
    "curves.json", "sounds.json", "music/dungeonTheme.json", "i18n/en.json", "art.json",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

// The shipped data, read once.
const GameData& Shipped() {
    // Built on the first call, which has to come after the platform is installed;
    // LLVMFuzzerInitialize keeps that order.
    static const GameData data(KORVUN_SOURCE_DATA_DIR);
    return data;
}

// The shipped areas afresh, for the monsters and items to be resolved into.
void ShippedAreas(AreaCatalogue& areas) {
    // Only the text is kept between calls. It is parsed again each time because Resolve works on
    // the catalogue it is given, and one input must not leave traces for the next. The report is
    // local, so problems found here never reach the caller's count.
    static const std::string text = eng::ReadDataFile(KORVUN_SOURCE_DATA_DIR, kFiles[2]).value_or("");
    eng::DataReport report;
    areas.Read(eng::DataReader(kFiles[2], text, report), &Shipped().treasures, &Shipped().spells);
}

// Runs the text through the reader for kFiles[which]. What is read is thrown away: the target
// looks for crashes and for the one rule checked at the end.
void ReadOne(size_t which, const std::string& text) {
    const GameData& shipped = Shipped();
    eng::DataReport report;
    const eng::DataReader file(kFiles[which], text, report);
    switch (which) {
        case 0: TreasureCatalogue().Read(file); break;
        case 1: SpellCatalogue().Read(file); break;
        case 2: {
            AreaCatalogue areas;
            areas.Read(file, &shipped.treasures, &shipped.spells);
            // Resolve adds to the same report, so it is skipped for a text that did not parse,
            // which must end with exactly one problem.
            if (file.parsed()) {
                shipped.monsters.Resolve(areas, report, file.file());
                shipped.equipment.Resolve(areas, report, file.file());
            }
            break;
        }
        case 3: {
            MonsterCatalogue monsters;
            monsters.Read(file);
            AreaCatalogue areas;
            ShippedAreas(areas);
            // The monsters come from the input and the areas from the shipped data, so the areas
            // file is the name passed along.
            if (file.parsed()) monsters.Resolve(areas, report, kFiles[2]);
            break;
        }
        case 4: {
            EquipmentCatalogue equipment;
            equipment.Read(file, &shipped.treasures);
            AreaCatalogue areas;
            ShippedAreas(areas);
            if (file.parsed()) equipment.Resolve(areas, report, kFiles[2]);
            break;
        }
        case 5: ArtefactCatalogue().Read(file, &shipped.treasures); break;
        case 6: QuestCatalogue().Read(file); break;
        case 7: {
            std::map<std::string, std::string> settings;
            Settings::Read(file, settings);
            break;
        }
        case 8: {
            std::map<std::string, eng::Curve> curves;
            eng::CurveLibrary::Read(file, curves);
            break;
        }
        case 9: {
            std::map<std::string, eng::SynthEffect> effects;
            std::map<std::string, std::vector<std::string>> lists;
            int rate = 0;
            eng::SoundBank::ReadEffects(file, effects, lists, rate);
            break;
        }
        case 10: {
            eng::Song song;
            // The root is only taken from a text that parsed.
            if (file.parsed()) eng::Song::Read(file.root(), song);
            break;
        }
        case 11: {
            std::string name;
            std::map<std::string, std::string> texts;
            if (file.parsed()) eng::Localisation::ReadLanguage(file, name, texts);
            break;
        }
        // Index 12, art.json, the last entry.
        default: (void)eng::ArtCatalogue::Read(file); break;
    }
    // A file that does not parse is one problem, with its name.
    if (!file.parsed()) FUZZ_CHECK(report.size() == 1 && report.lines()[0].find(kFiles[which]) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::MuteLog();
    eng::null::Install();  // data files are read through the platform's assets
    // Printed straight to standard error, as the log is muted, so the reasons show before the
    // check below aborts.
    for (const std::string& line : Shipped().report.lines()) std::fprintf(stderr, "%s\n", line.c_str());
    FUZZ_CHECK(Shipped().valid());
    return 0;
}

// The first byte is taken modulo the 13 files: 15 gives 2, the areas. An empty input has no such
// byte and is passed over; a single byte tests an empty file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzzing::MuteLog();
    ReadOne(data[0] % kFileCount, std::string(fuzzing::Text(data + 1, size - 1)));
    return 0;
}
