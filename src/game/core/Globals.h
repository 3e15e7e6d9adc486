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

// Shared game state: constants, constant tables, the player record, the current run and
// the geometry of the dungeon grid.
// The picked-keys list starts empty with room for ten.
inline std::vector<Key*> NewPickedKeys() {
    std::vector<Key*> keys;
    keys.reserve(10);
    return keys;
}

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

    static inline bool TestMode = false;
    static inline bool infiniteDungeon = false;
    static inline PlayerStats playerStats{};
    static inline bool usedLoadingScreen = false;
    static inline MenuArea* actualMenuArea = nullptr;
    static inline LocationDef* ActualLocationDef = nullptr;
    static inline int32_t actualDungeonFloor = 0;
    static inline int32_t actualDungeon = 0;
    static inline int32_t monstersKilled = 0;
    static inline int32_t monstersTotal = 0;
    static inline int32_t actualPlayersStrength = 0;
    static inline int32_t actualPlayersHP = 0;
    static inline std::vector<Sector*> Sectors{};
    static inline float TileWidth = 0;
    static inline float TileHeight = 0;
    static inline float GapBetweenCollumns = 0;
    static inline float GapBetweenRows = 0;
    static inline int32_t RowsInArea = 8;
    static inline int32_t CollumnsInArea = 6;
    static inline int32_t AreasHorizontal = 2;
    static inline int32_t AreasVertical = 1;
    static inline Sector* ActualSector = nullptr;
    static inline int32_t NumberOfActualSectors = 1;
    static inline Sector* ExitSector = nullptr;
    static inline Sector* EntranceSector = nullptr;
    static inline Location* EntranceLocation = nullptr;
    static inline Location* ExitLocation = nullptr;
    static inline std::vector<Key*> PickedKeys = NewPickedKeys();

    static int32_t ActualStartingRow();
    static int32_t ActualStartingColumn();
    static int32_t goldWatchAd();

    // Back to the values of a fresh start of the program (tests and restarts).
    static void Reset();

};

}  // namespace korvun
