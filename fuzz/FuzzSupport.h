#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "game/core/Globals.h"
#include "game/persistence/LoadSave.h"

// What every target shares: a store in memory for the save code to read, and a log that keeps
// its lines off standard error so the sanitizers' reports stand out.
namespace fuzzing {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken rule: the input is kept by the fuzzer, and the replay test fails on it.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

inline void MuteLog() {
    eng::Log::muted = true;
    eng::Log::sink = nullptr;
}

// The save code on a fresh in-memory store holding one string key.
class SaveFixture {
public:
    SaveFixture() {
        MuteLog();
        korvun::Globals::Reset();
        store_ = std::make_unique<eng::KeyValueStore>(std::unique_ptr<eng::StoreBackend>());
        korvun::LoadSave::store = store_.get();
    }
    ~SaveFixture() {
        korvun::LoadSave::store = nullptr;
        korvun::Globals::Reset();
    }
    SaveFixture(const SaveFixture&) = delete;
    SaveFixture& operator=(const SaveFixture&) = delete;
    eng::KeyValueStore& store() { return *store_; }

private:
    std::unique_ptr<eng::KeyValueStore> store_;
};

}  // namespace fuzzing
