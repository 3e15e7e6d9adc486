#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "game/core/PlayerStats.h"

namespace korvun {

class Sector;
class Location;
class Key;
struct MenuArea;
struct LocationDef;

// The picked-keys list starts empty with room for ten.
inline std::vector<Key*> NewPickedKeys() {
    std::vector<Key*> keys;
    keys.reserve(10);
    return keys;
}

// The state of the current run, with the values a fresh start of the program has. A reset
// assigns a new one, so a field added here is reset with the others.
struct RunState {
    bool TestMode = false;
    bool infiniteDungeon = false;
    PlayerStats playerStats{};
    bool usedLoadingScreen = false;
    MenuArea* actualMenuArea = nullptr;
    LocationDef* ActualLocationDef = nullptr;
    int32_t actualDungeonFloor = 0;
    int32_t actualDungeon = 0;
    int32_t monstersKilled = 0;
    int32_t monstersTotal = 0;
    int32_t actualPlayersStrength = 0;
    int32_t actualPlayersHP = 0;
    std::vector<Sector*> Sectors{};
    float TileWidth = 0;
    float TileHeight = 0;
    float GapBetweenCollumns = 0;
    float GapBetweenRows = 0;
    int32_t RowsInArea = 8;
    int32_t CollumnsInArea = 6;
    int32_t AreasHorizontal = 2;
    int32_t AreasVertical = 1;
    Sector* ActualSector = nullptr;
    int32_t NumberOfActualSectors = 1;
    Sector* ExitSector = nullptr;
    Sector* EntranceSector = nullptr;
    Location* EntranceLocation = nullptr;
    Location* ExitLocation = nullptr;
    std::vector<Key*> PickedKeys = NewPickedKeys();
    // The locked-tile message was shown on this floor (LocationInfo::alreadyShown).
    bool LocationInfoAlreadyShown = false;
};

// Shared game state: constants, constant tables, the player record, the current run and
// the geometry of the dungeon grid.
class Globals {
public:
    static constexpr int32_t NumberOfCharacters = 4;
    static constexpr int32_t hoursForFullTreasures = 4;
    static constexpr int32_t hoursForShopRefresh = 3;
    static constexpr int32_t ArmorGainToPower = 5;
    static constexpr float GemsGainRatio = 10.0f;
    static constexpr int32_t GemsMaterialRatio = 10;
    static constexpr float GoldGemsRatio = 10.0f;
    static constexpr int32_t MaterialPickMin = 2;
    static constexpr int32_t MaterialPickMax = 6;
    static constexpr float GemsPickCoefMin = 0.6f;
    static constexpr float GemsPickCoefMax = 1.7f;
    static constexpr float crateIsNotEmptyProbab = 0.33f;
    static constexpr int32_t maxArtefactLevel = 50;
    static constexpr int32_t localQuestDurationMinutes = 60;

    static constexpr std::array<int32_t, 4> artefactUnlockedLevels{5, 15, 30, 50};
    static constexpr std::array<int32_t, 5> charactersUnlockAfterDungeon{0, 2, 4, 6, 10};
    static constexpr std::array<int32_t, 5> InitialHP{45, 40, 35, 30, 30};
    static constexpr std::array<int32_t, 5> initialStrength{3, 3, 3, 3, 3};
    static constexpr std::array<int32_t, 5> initialInitiative{1, 1, 1, 1, 1};

    static inline RunState run{};
    // The names the game uses, bound to the fields of `run`.
    static inline bool& TestMode = run.TestMode;
    static inline bool& infiniteDungeon = run.infiniteDungeon;
    static inline PlayerStats& playerStats = run.playerStats;
    static inline bool& usedLoadingScreen = run.usedLoadingScreen;
    static inline MenuArea*& actualMenuArea = run.actualMenuArea;
    static inline LocationDef*& ActualLocationDef = run.ActualLocationDef;
    static inline int32_t& actualDungeonFloor = run.actualDungeonFloor;
    static inline int32_t& actualDungeon = run.actualDungeon;
    static inline int32_t& monstersKilled = run.monstersKilled;
    static inline int32_t& monstersTotal = run.monstersTotal;
    static inline int32_t& actualPlayersStrength = run.actualPlayersStrength;
    static inline int32_t& actualPlayersHP = run.actualPlayersHP;
    static inline std::vector<Sector*>& Sectors = run.Sectors;
    static inline float& TileWidth = run.TileWidth;
    static inline float& TileHeight = run.TileHeight;
    static inline float& GapBetweenCollumns = run.GapBetweenCollumns;
    static inline float& GapBetweenRows = run.GapBetweenRows;
    static inline int32_t& RowsInArea = run.RowsInArea;
    static inline int32_t& CollumnsInArea = run.CollumnsInArea;
    static inline int32_t& AreasHorizontal = run.AreasHorizontal;
    static inline int32_t& AreasVertical = run.AreasVertical;
    static inline Sector*& ActualSector = run.ActualSector;
    static inline int32_t& NumberOfActualSectors = run.NumberOfActualSectors;
    static inline Sector*& ExitSector = run.ExitSector;
    static inline Sector*& EntranceSector = run.EntranceSector;
    static inline Location*& EntranceLocation = run.EntranceLocation;
    static inline Location*& ExitLocation = run.ExitLocation;
    static inline std::vector<Key*>& PickedKeys = run.PickedKeys;
    static inline bool& LocationInfoAlreadyShown = run.LocationInfoAlreadyShown;

    static int32_t ActualStartingRow();
    static int32_t ActualStartingColumn();
    static int32_t goldWatchAd();

    // Back to the values of a fresh start of the program (tests and restarts).
    static void Reset();

};

}  // namespace korvun
