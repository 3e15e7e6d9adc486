/*
 * Starts and ends one run of the game. The constructor resets the globals, fixes the random seed,
 * opens the store, reads texts, settings, curves and art, and only then registers the two scenes
 * and loads the chosen one, because building a scene uses texts and catalogues loaded before it.
 * Step advances the session and then commits the store. The destructor takes the scenes down
 * first, and clears the borrowed pointers in CloudSave and LoadSave before their owners here are
 * released.
 */
#include "game/scenes/GameSession.h"

#include "engine/gfx/ArtCatalogue.h"
#include "engine/gfx/Curve.h"
#include "engine/gfx/Pictures.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Localisation.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SavedGames.h"
#include "engine/time/Random.h"
#include "game/anim/EffectPictures.h"
#include "game/core/Globals.h"
#include "game/core/Settings.h"
#include "game/economy/QuestsManager.h"
#include "game/persistence/CloudSave.h"
#include "game/persistence/LoadSave.h"
#include "game/scenes/Art.h"

namespace korvun {

namespace {

// The saved-games service the settings name: "savedGames" is "folder" (the default) or "webdav".
std::unique_ptr<eng::SavedGames> OpenService(const std::string& storeDir) {
    // A platform without saved games leaves this function unset, and the null result runs on into
    // CloudSave::service.
    const auto& open = eng::Platform::Current().openSavedGames;
    if (!open) return nullptr;
    eng::SavedGamesConfig c;
    c.backend = Settings::Value("savedGames");
    // An empty value passes without a warning; "drive", say, is logged and replaced by "folder".
    if (!c.backend.empty() && c.backend != "folder" && c.backend != "webdav") {
        eng::Log::Warn("settings: savedGames is \"%s\", not \"folder\" or \"webdav\"; the folder is used",
                       c.backend.c_str());
        c.backend = "folder";
    }
    c.folder = Settings::Value("savedGames.folder");
    c.defaultFolder = storeDir + "/saved-games";
    c.url = Settings::Value("savedGames.webdav.url");
    c.user = Settings::Value("savedGames.webdav.user");
    c.passwordFile = Settings::Value("savedGames.webdav.passwordFile");
    std::unique_ptr<eng::SavedGames> service = open(c);
    if (service) eng::Log::Info("saved games: %s", service->where().c_str());
    return service;
}

}  // namespace

void GameSession::OpenSavedGames(const std::string& storeDir) {
    // savedGames_ owns the service and CloudSave only borrows it, so the pointer must be set again
    // whenever the service is replaced.
    savedGames_ = OpenService(storeDir);
    CloudSave::service = savedGames_.get();
}

GameSession::GameSession(const GameSessionOptions& options) {
    Globals::Reset();
    eng::Paths::dataDir = options.dataDir;
    // An unseeded launch plays a new game; the log keeps its seed so it can be played again.
    seed_ = options.seeded ? options.seed : eng::RunSeed::FromEntropy();
    eng::RunSeed::Use(seed_);
    eng::Log::Info("random seed %llu%s", static_cast<unsigned long long>(seed_), options.seeded ? " (given)" : " (drawn)");
    store_ = std::make_unique<eng::KeyValueStore>(options.storeDir);
    LoadSave::store = store_.get();
    data_ = options.data;
    if (!data_) {
        data_ = std::make_shared<GameData>(options.dataDir);
        data_->report.Log();
    }
    eng::Localisation::Clear();
    eng::Localisation::Load(options.dataDir + "/i18n");
    eng::Localisation::SetLanguage("English");
    Settings::Load(options.dataDir + "/settings.json");
    // The overrides go in after the file so that they win, and before OpenSavedGames, which reads
    // the settings.
    for (const auto& [name, value] : options.settings) Settings::Set(name, value);
    OpenSavedGames(options.storeDir);
    eng::CurveLibrary::Clear();
    eng::CurveLibrary::Load(options.dataDir + "/curves.json");
    eng::Pictures::Clear();
    Art::Register(data_->areas);
    if (data_->artFolder.empty())
        eng::Log::Warn("no art folder (run .ci/install-deps and build again): the pictures are drawn with the emoji font");
    eng::ArtCatalogue::Install(data_->art, data_->artFolder);
    RegisterEffectPictures();

    session_ = std::make_unique<eng::Session>();
    session_->RegisterScene(0, "Loading", [](eng::Scene& s) { BuildLoadingScene(s); });
    // The lambda captures this and reads data_ when the scene is built, so the GameSession must
    // stay where it is.
    session_->RegisterScene(1, "Game", [this](eng::Scene& s) {
        BuildGameScene(s, data_->areas, &data_->artefacts);
        if (QuestsManager::instance) QuestsManager::instance->catalogue = data_->quests;
    });
    session_->LoadScene(options.startScene);
}

void GameSession::Step() {
    session_->Step();
    store_->CommitRequested();
}

GameSession::~GameSession() {
    // data_ is declared after session_, so the automatic member clean-up would let go of the
    // catalogues before the scenes that point into them; this explicit reset turns that order
    // round.
    session_.reset();
    CloudSave::service = nullptr;
    savedGames_.reset();
    eng::ArtCatalogue::Clear();
    // A clean exit keeps what was written but not yet flushed (such as the intro being seen);
    // only a killed process loses it. The last good copy then holds the whole session.
    if (store_) {
        store_->Flush();
        store_->Backup();
    }
    LoadSave::store = nullptr;
    store_.reset();
    Globals::Reset();
}

}  // namespace korvun
