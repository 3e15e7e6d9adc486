/*
 * Holds the player's progress, equipment, switches and counters as plain values, with the defaults
 * a new record starts from. Nothing here checks a range or keeps the arrays at a given length, so
 * code that indexes a per-character array must subtract 1 from the character number and check the
 * size itself.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/DateTime.h"

namespace korvun {

// The one persisted player record. Per-character arrays are indexed by character number - 1.
class PlayerStats {
public:
    // Counts from 1, so the default selects entry 0 of the per-character arrays.
    int32_t selectedChar = 1;
    std::vector<int32_t> gold = std::vector<int32_t>(4, 0);
    // Starts empty, so gems[0] is out of range until entries are added; CHEATS::CheatGems checks
    // for that first.
    std::vector<int32_t> gems;
    std::vector<int32_t> materials;
    std::vector<int32_t> exp = std::vector<int32_t>(4, 0);
    std::vector<int32_t> level = std::vector<int32_t>(4, 0);
    std::vector<int32_t> HP = std::vector<int32_t>(4, 0);
    std::vector<int32_t> strength = std::vector<int32_t>(4, 0);
    std::vector<int32_t> initiative = std::vector<int32_t>(4, 0);
    std::vector<int32_t> unlockedCharacter = std::vector<int32_t>(4, 0);
    // Has five entries where the other per-character arrays start with four.
    std::vector<int32_t> finishedDungeon = std::vector<int32_t>(5, 0);
    // Holds an item number from 1 to 255, or 0 for an empty slot; the byte type sets the upper
    // limit.
    std::vector<uint8_t> equippedWeapon = std::vector<uint8_t>(4, 0);
    std::vector<uint8_t> equippedShield = std::vector<uint8_t>(4, 0);
    std::vector<uint8_t> equippedHelmet = std::vector<uint8_t>(4, 0);
    std::vector<uint8_t> equippedArmor = std::vector<uint8_t>(4, 0);
    std::vector<uint8_t> equippedArtefact1 = std::vector<uint8_t>(4, 0);
    std::vector<uint8_t> equippedArtefact2 = std::vector<uint8_t>(4, 0);
    std::vector<uint8_t> equippedArtefact3 = std::vector<uint8_t>(4, 0);
    std::vector<uint8_t> equippedArtefact4 = std::vector<uint8_t>(4, 0);
    bool sounds = true;
    bool music = true;
    bool doubleGold = false;
    bool reviewed = false;
    bool watchedAdInShop = false;
    bool watchedAdInGame = false;
    std::vector<uint8_t> artefacts;
    // One level per catalogue position; an owned item is at level 1 or higher.
    std::vector<int32_t> equipmentLevels;
    std::vector<uint8_t> TutorialStates;
    eng::DateTime lastTreasureGeneration = eng::DateTime::MinValue();
    eng::DateTime nextShopRefresh = eng::DateTime::MinValue();
    int32_t totalMonstersKilled = 0;
    int32_t totalHPHealed = 0;
    int32_t totalGoldCollected = 0;
    int32_t totalGoldSpent = 0;
    int32_t totalRecourcesCollected = 0;
    int32_t totalRecourcesSpent = 0;
    int32_t totalDamageDealt = 0;
    int32_t totalRevived = 0;
    int32_t totalUpgradesPerformed = 0;
    std::vector<int32_t> shopMaterialsTypes;
    std::vector<int32_t> shopMaterialsQuantities;
    int32_t shopSlotInSale = 0;
    int32_t shopSaleAmount = 0;
    int32_t questMonstersKilled = 0;
    int32_t questHPHealed = 0;
    int32_t questGoldCollected = 0;
    int32_t questGoldSpent = 0;
    int32_t questResourcesCollected = 0;
    int32_t questResourcesSpent = 0;
    int32_t questDamageDealt = 0;
    int32_t questUpgradedTimes = 0;
    int32_t questRevivedTimes = 0;
    bool LegalNoticeShown = false;
};

}  // namespace korvun
