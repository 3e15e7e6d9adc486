#pragma once
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <functional>
#include <string>

#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Session.h"
#include "engine/time/Time.h"
#include "game/core/Globals.h"
#include "game/scenes/GameSession.h"

namespace testing_support {

// A fresh directory for one test's store, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvun-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Marks the first-launch intro as seen in the store of that folder, as a player's second start.
inline void MarkIntroPlayed(const std::string& storeDir) {
    eng::KeyValueStore store(storeDir);
    store.SetInt("IntroPlayed", 1);
    store.Flush();
}

// A game session on the shipped data and a test's own store; scene 1 starts the game directly.
// A start through the loading screen (scene 0) skips the intro unless `withIntro`.
inline korvun::GameSessionOptions GameOptions(const TempDir& dir, uint64_t seed = 1, int scene = 1,
                                              bool withIntro = false) {
    if (scene == 0 && !withIntro) MarkIntroPlayed(dir.path());
    korvun::GameSessionOptions o;
    o.dataDir = KORVUN_SOURCE_DATA_DIR;
    o.storeDir = dir.path();
    o.seed = seed;
    o.seeded = true;
    o.startScene = scene;
    return o;
}

// Steps a game or a session through the frames of that many seconds.
template <class Steppable>
void StepSeconds(Steppable& s, float seconds) {
    for (long i = 0, n = std::lround(seconds * 60); i < n; ++i) s.Step();
}

// Steps until the predicate holds; returns the frames taken, or -1 after the limit.
inline int StepUntil(eng::Session& s, const std::function<bool()>& pred, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
        if (pred()) return i;
        s.Step();
    }
    return pred() ? limit : -1;
}

// Takes off all the hero wears, for tests of the bare hero's own numbers.
inline void Unequip(int hero) {
    korvun::PlayerStats& p = korvun::Globals::playerStats;
    const size_t i = static_cast<size_t>(hero - 1);
    for (auto* slot : {&p.equippedWeapon, &p.equippedArmor, &p.equippedHelmet, &p.equippedShield})
        if (i < slot->size()) (*slot)[i] = 0;
}

}  // namespace testing_support
