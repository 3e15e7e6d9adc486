#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Session.h"
#include "game/scenes/GameData.h"

namespace eng {
class KeyValueStore;
class SavedGames;
}

namespace korvun {

struct GameSessionOptions {
    std::string dataDir;   // read-only game data (catalogues, texts)
    std::string storeDir;  // where the player's store lives
    uint64_t seed = 0;
    bool seeded = false;
    int startScene = 0;  // 1 starts the game scene directly, as during development
    // The data of dataDir, read and checked already (the start path refuses data with errors);
    // empty: read here, and problems are only logged.
    std::shared_ptr<GameData> data;
    // Values that replace those of the settings file for this run (tests point the saved games
    // at a folder of their own this way).
    std::map<std::string, std::string> settings;
};

// One run of the game: the store, the catalogues, and the two scenes with their controllers,
// created in the fixed order and destroyed again in reverse.
class GameSession {
public:
    explicit GameSession(const GameSessionOptions& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    eng::Session& session() { return *session_; }
    eng::KeyValueStore& store() { return *store_; }
    const AreaCatalogue& areas() const { return data_->areas; }
    const GameData& data() const { return *data_; }
    uint64_t seed() const { return seed_; }  // the seed this run plays with, given or drawn
    // One frame; the flushes asked for during it are committed at its end, as one transaction.
    void Step();

    // The scene builders; the "editor" of this game.
    static void BuildLoadingScene(eng::Scene& scene);
    static void BuildGameScene(eng::Scene& scene, const AreaCatalogue& areas, const ArtefactCatalogue* artefacts = nullptr);

private:
    void OpenSavedGames(const std::string& storeDir);

    std::unique_ptr<eng::KeyValueStore> store_;
    std::unique_ptr<eng::SavedGames> savedGames_;  // the cloud backup's service, if the platform has one
    std::unique_ptr<eng::Session> session_;
    std::shared_ptr<GameData> data_;  // the catalogues the scenes point into
    uint64_t seed_ = 0;
};

}  // namespace korvun
