// Cost of reading the player record at start-up and of flushing a typical pickup to disk.
// The store lives under the temp directory (TMPDIR), so the flush figures are those of its disk.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "game/core/Globals.h"
#include "game/economy/Equipment.h"
#include "game/economy/LocalQuest.h"
#include "game/persistence/LoadSave.h"

namespace {

using korvun::Globals;
using korvun::LoadSave;

// Realistic catalogue sizes.
constexpr int kGems = 20;
constexpr int kMaterials = 20;
constexpr int kEquipment = 100;
constexpr int kArtefacts = 40;
constexpr int kTutorial = 12;
constexpr int kShopStock = 6;
constexpr int kQuestSlots = 3;

using bench_support::StoreDir;

// A record with every key present, written through the save operations and flushed.
void FillStore(eng::KeyValueStore& store) {
    LoadSave::store = &store;
    Globals::Reset();
    korvun::PlayerStats& ps = Globals::playerStats;
    ps.gold = {123456, 2345, 78, 0};
    ps.gems.assign(kGems, 37);
    ps.materials.assign(kMaterials, 512);
    ps.equipmentLevels.assign(kEquipment, 3);
    ps.artefacts.assign(kArtefacts, 7);
    ps.TutorialStates.assign(kTutorial, 1);
    ps.shopMaterialsTypes.assign(kShopStock, 4);
    ps.shopMaterialsQuantities.assign(kShopStock, 15);
    ps.nextShopRefresh = eng::Clock::Now().AddSeconds(3 * 3600);
    for (int n = 1; n <= Globals::NumberOfCharacters; ++n) {
        LoadSave::SaveExp(n, false);
        LoadSave::SaveLevel(n, false);
        LoadSave::SaveHP(n, false);
        LoadSave::SaveStrength(n, false);
        LoadSave::SaveInitiative(n, false);
        LoadSave::SaveUnlockedCharacter(n, false);
        for (int type = 0; type < 4; ++type) {
            korvun::Equipment item;
            item.equipmentType = static_cast<korvun::Equipment::EquipmentType>(type);
            LoadSave::SaveEquippedItems(item, n, false);
        }
    }
    LoadSave::SaveGold(false);
    LoadSave::SaveDoubleGold(false);
    LoadSave::SaveReviewed(false);
    LoadSave::SaveWatchedAdInShop(false);
    LoadSave::SaveWatchedAdInGame(false);
    LoadSave::SaveFinishedDungeon(false);
    LoadSave::SaveSelectedCharacter(false);
    LoadSave::SaveOptions(false);
    LoadSave::SaveLegalNotice(false);
    LoadSave::SaveStatistics(false);
    LoadSave::SaveQuests(false);
    LoadSave::SaveLastTreasureGeneration(false);
    LoadSave::SaveLastShopRefresh(false);
    LoadSave::SaveShopOffer(false);
    LoadSave::SaveIndexedArray(kGems, ps.gems, "Gems", false);
    LoadSave::SaveIndexedArray(kMaterials, ps.materials, "Materials", false);
    LoadSave::SaveIndexedArray(kEquipment, ps.equipmentLevels, "EquipmentLevels", false);
    LoadSave::SaveBytesArray(ps.artefacts, "Artefacts");
    LoadSave::SaveBytesArray(ps.TutorialStates, "TutorialStates");
    korvun::LocalQuest quest;
    quest._active = true;
    quest._expires = eng::Clock::Now().AddSeconds(3600);
    quest._amount = 11;
    for (int i = 1; i <= kQuestSlots; ++i) LoadSave::SaveLocalQuest(quest, i);
    store.Flush();
}

std::unique_ptr<eng::KeyValueStore> OpenFullStore() {
    eng::Log::quiet = true;
    static bool filled = false;
    auto store = std::make_unique<eng::KeyValueStore>(StoreDir());
    if (!filled) {
        FillStore(*store);
        filled = true;
    }
    LoadSave::store = store.get();
    return store;
}

// What the start-up managers read after LoadAll, with the game's catalogue sizes.
void CatalogueLoads() {
    korvun::PlayerStats& ps = Globals::playerStats;
    const auto all = [](int32_t) { return true; };
    LoadSave::LoadIndexedArray(kEquipment, all, ps.equipmentLevels, "EquipmentLevels");
    ps.artefacts = LoadSave::LoadBytesArray(kArtefacts, "Artefacts");
    ps.equippedWeapon = LoadSave::LoadBytesArray(4, "EquippedWeapon");
    ps.equippedArmor = LoadSave::LoadBytesArray(4, "EquippedArmor");
    ps.equippedHelmet = LoadSave::LoadBytesArray(4, "EquippedHelmet");
    ps.equippedShield = LoadSave::LoadBytesArray(4, "EquippedShield");
    LoadSave::LoadIndexedArray(kGems, all, ps.gems, "Gems");
    LoadSave::LoadIndexedArray(kMaterials, all, ps.materials, "Materials");
    ps.TutorialStates = LoadSave::LoadBytesArray(kTutorial, "TutorialStates");
    ps.shopMaterialsTypes.assign(kShopStock, 0);
    ps.shopMaterialsQuantities.assign(kShopStock, 0);
    LoadSave::LoadShopOffer();
    for (int i = 1; i <= kQuestSlots; ++i) benchmark::DoNotOptimize(LoadSave::LoadLocalQuest(i));
}

// LoadAll alone, on an open store with every key present.
void BM_LoadAll(benchmark::State& state) {
    auto store = OpenFullStore();
    for (auto _ : state) {
        LoadSave::LoadAll();
        benchmark::DoNotOptimize(Globals::playerStats.gold.data());
    }
    LoadSave::store = nullptr;
}
BENCHMARK(BM_LoadAll)->Unit(benchmark::kMicrosecond);

// LoadAll plus every catalogue, shop and quest load of the start-up.
void BM_StartUpLoads(benchmark::State& state) {
    auto store = OpenFullStore();
    for (auto _ : state) {
        LoadSave::LoadAll();
        CatalogueLoads();
        benchmark::DoNotOptimize(Globals::playerStats.gems.data());
    }
    LoadSave::store = nullptr;
}
BENCHMARK(BM_StartUpLoads)->Unit(benchmark::kMicrosecond);

// The same, opening the store file first (integrity check included; the last good copy waits for
// the first frame).
void BM_OpenStoreAndLoad(benchmark::State& state) {
    OpenFullStore().reset();
    for (auto _ : state) {
        eng::KeyValueStore store(StoreDir());
        LoadSave::store = &store;
        LoadSave::LoadAll();
        CatalogueLoads();
        LoadSave::store = nullptr;
    }
}
BENCHMARK(BM_OpenStoreAndLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame's last good copy when the store has not changed since it: a compare, no copy.
void BM_BackupUnchanged(benchmark::State& state) {
    OpenFullStore().reset();
    eng::KeyValueStore store(StoreDir());
    store.Backup();
    for (auto _ : state) store.Backup();
}
BENCHMARK(BM_BackupUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same after a change: one flushed write and the full synced copy.
void BM_BackupAfterAChange(benchmark::State& state) {
    OpenFullStore().reset();
    eng::KeyValueStore store(StoreDir());
    int32_t tick = 0;
    for (auto _ : state) {
        store.SetInt("BenchTick", ++tick);
        store.Flush();
        store.Backup();
    }
    store.DeleteKey("BenchTick");
    store.Flush();
}
BENCHMARK(BM_BackupAfterAChange)->Unit(benchmark::kMillisecond)->UseRealTime();

// A gold pickup: the gold text (always flushed) and the statistics flushed with it.
void BM_PickupFlush(benchmark::State& state) {
    auto store = OpenFullStore();
    LoadSave::LoadAll();
    korvun::PlayerStats& ps = Globals::playerStats;
    for (auto _ : state) {
        ps.gold[0] = (ps.gold[0] + 7) % 999999;
        ps.totalGoldCollected += 7;
        LoadSave::SaveGold(false);
        LoadSave::SaveStatistics(true);
    }
    if (store->PendingCount() != 0) state.SkipWithError("writes left pending");
    LoadSave::store = nullptr;
}
BENCHMARK(BM_PickupFlush)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
