// Kills headless games at random moments and checks what their store kept.
//
//   crash_harness [--kills N] [--seed S] [--dir DIR] [--full-disk]
//
// Each round forks a child that plays the real game (in-process, on the desktop store) through
// the driver's commands: dungeons entered and played through, with their pickups. Every commit
// the child's store makes is reported on a pipe, its changes before it starts and its outcome
// after, so the parent knows the last record whose flush completed. The parent kills the child
// with SIGKILL after a random delay, opens the store as the next start would and compares every
// key. With --full-disk the store lives on a small tmpfs that is full in every other round (the
// commits fail; the old record must stay whole) and has room again in the rounds between.
//
// Prints one JSON line: kills, failedOpens, lostValues, tornValues (all but kills must be 0),
// and what the children did; exits 1 when anything was lost, torn or failed to open.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "platform/desktop/DesktopPlatform.h"
#include "platform/sqlite/SqliteStore.h"
#include "PrivateMounts.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Values = eng::StoreBackend::Values;
using Value = eng::StoreBackend::Value;

json ToJson(const Value& v) {
    if (const int32_t* i = std::get_if<int32_t>(&v)) return *i;
    return std::get<std::string>(v);
}

// Writes a whole line or nothing useful: a kill part way leaves a line without its end,
// which the parent drops.
void Report(int fd, const std::string& line) {
    const std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) _exit(5);
        done += static_cast<size_t>(n);
    }
}

// The desktop store, telling the parent about each commit.
class ReportingStore final : public eng::StoreBackend {
public:
    ReportingStore(std::unique_ptr<eng::StoreBackend> inner, int fd) : inner_(std::move(inner)), fd_(fd) {}
    bool Load(Values& out) override { return inner_->Load(out); }
    bool Commit(bool clearFirst, const std::vector<Change>& changes, std::string& why) override {
        json list = json::array();
        for (const Change& c : changes) list.push_back({c.key, c.value ? ToJson(*c.value) : json(nullptr)});
        Report(fd_, "B" + json{{"clear", clearFirst}, {"changes", list}}.dump(-1, ' ', false, json::error_handler_t::replace));
        const bool ok = inner_->Commit(clearFirst, changes, why);
        Report(fd_, ok ? "C" : "F");
        return ok;
    }
    const std::string& path() const override { return inner_->path(); }
    void Backup() override { inner_->Backup(); }
    bool readOnly() const override { return inner_->readOnly(); }

private:
    std::unique_ptr<eng::StoreBackend> inner_;
    int fd_;
};

void ReportThroughPipe(int fd) {
    eng::Platform::Current().openStore = [fd](const std::string& dir) -> std::unique_ptr<eng::StoreBackend> {
        std::unique_ptr<eng::StoreBackend> inner = eng::sqlite::SqliteStore::Open(dir);
        if (!inner) return nullptr;
        return std::make_unique<ReportingStore>(std::move(inner), fd);
    };
    eng::sqlite::SqliteStore::onCorrupt = [fd](const std::string&) { Report(fd, "X"); };
}

korvun::AppOptions Options(const std::string& dir, uint64_t seed) {
    korvun::AppOptions o;
    o.headless = true;
    o.storeDir = dir;
    o.dataDir = KORVUN_SOURCE_DATA_DIR;
    o.seed = seed;
    o.seeded = true;
    o.clock = "2026-12-23T10:00:00";
    return o;
}

// A strong hero who has seen the intro, the notice and the hints, with dungeons 1 to 3 open.
[[noreturn]] void SetUpPlayer(const std::string& dir) {
    korvun::App app(Options(dir, 1));
    korvun::Driver driver(app);
    for (const char* c : {"store-set-int LegalNoticeShown 1", "store-set-int IntroPlayed 1",
                          "store-set-string TutorialStates 001001001001001001001001001001001001",
                          "store-set-int LocationsFinished0 2", "store-set-int HP1 900", "store-set-int STR1 200"})
        driver.Execute(c);
    _exit(0);
}

// Plays until killed: dungeons one after another, each to its end.
[[noreturn]] void Play(const std::string& dir, uint64_t seed, int fd) {
    eng::Log::quiet = true;
    // The store's complaints on a full disk are expected; KORVUN_HARNESS_LOG=1 shows them.
    if (!std::getenv("KORVUN_HARNESS_LOG") && !std::freopen("/dev/null", "w", stderr)) _exit(6);
    ReportThroughPipe(fd);
    korvun::App app(Options(dir, seed));
    korvun::Driver driver(app);
    std::mt19937 rng(static_cast<unsigned>(seed));
    Report(fd, "S");
    driver.Run("advance 3");
    for (;;) {
        driver.Run("tap menu.play");
        driver.Run("advance 0.5");
        driver.Run("tap select.dungeon." + std::to_string(1 + rng() % 3));
        driver.Run("advance 1");
        driver.Run("play-through 600");
        driver.Run("advance 3");
        // A hero who fell, or any window left over, is closed the way a player would.
        driver.Run("key back");
        driver.Run("advance 1");
    }
}

struct Model {
    Values committed;
    std::optional<Values> pending;  // a commit reported begun but not finished
};

void Apply(Values& values, const json& commit) {
    if (commit["clear"].get<bool>()) values.clear();
    for (const json& c : commit["changes"]) {
        const std::string key = c[0].get<std::string>();
        if (c[1].is_null())
            values.erase(key);
        else if (c[1].is_number_integer())
            values.insert_or_assign(key, Value(c[1].get<int32_t>()));
        else
            values.insert_or_assign(key, Value(c[1].get<std::string>()));
    }
}

struct Tally {
    int kills = 0;
    int failedOpens = 0;
    int lostValues = 0;
    int tornValues = 0;
    int childFailures = 0;  // children that ended other than by the kill
    int commits = 0;
    int failedCommits = 0;
    int killsMidCommit = 0;
    int killsBeforePlay = 0;
    int fullRounds = 0;
};

const Value* Find(const Values& v, const std::string& key) {
    const auto it = v.find(key);
    return it == v.end() ? nullptr : &it->second;
}

// What the next start finds, against what the reports say was flushed.
void Check(const Values& found, const Model& model, Tally& tally, int round) {
    if (found == model.committed || (model.pending && found == *model.pending)) return;
    std::vector<std::string> keys;
    for (const auto* v : {&found, &model.committed})
        for (const auto& [k, value] : *v) keys.push_back(k);
    if (model.pending)
        for (const auto& [k, value] : *model.pending) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    int lost = 0, mixed = 0;
    for (const std::string& k : keys) {
        const Value* f = Find(found, k);
        const Value* c = Find(model.committed, k);
        const Value* p = model.pending ? Find(*model.pending, k) : nullptr;
        const bool isCommitted = (f == nullptr) == (c == nullptr) && (!f || *f == *c);
        const bool isPending = model.pending && (f == nullptr) == (p == nullptr) && (!f || *f == *p);
        if (!isCommitted && !isPending) {
            ++lost;
            std::fprintf(stderr, "round %d: key %s holds a value no flush wrote\n", round, k.c_str());
        } else if (model.pending && isCommitted != isPending) {
            ++mixed;  // part of the commit in flight, but not all of it
        }
    }
    if (lost == 0 && mixed > 0) {
        std::fprintf(stderr, "round %d: a commit landed in part\n", round);
        tally.tornValues += mixed;
    }
    tally.lostValues += lost;
}

std::optional<Values> Open(const std::string& dir, Tally& tally) {
    bool corrupt = false;
    eng::sqlite::SqliteStore::onCorrupt = [&](const std::string&) { corrupt = true; };
    std::unique_ptr<eng::sqlite::SqliteStore> store = eng::sqlite::SqliteStore::Open(dir);
    eng::sqlite::SqliteStore::onCorrupt = nullptr;
    Values values;
    if (!store || !store->Load(values) || corrupt) {
        ++tally.failedOpens;
        return std::nullopt;
    }
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 20;
    unsigned seed = std::random_device{}();
    std::string dir;
    bool fullDisk = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--kills" && i + 1 < argc) kills = std::atoi(argv[++i]);
        else if (a == "--seed" && i + 1 < argc) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "--full-disk") fullDisk = true;
        else {
            std::fprintf(stderr, "usage: crash_harness [--kills N] [--seed S] [--dir DIR] [--full-disk]\n");
            return 2;
        }
    }
    if (kills < 1) kills = 1;
    signal(SIGPIPE, SIG_IGN);
    eng::desktop::Install();
    eng::Log::quiet = true;
    bool ownDir = dir.empty();
    if (ownDir) {
        std::string tmpl = (fs::temp_directory_path() / "korvun-kills-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return 2;
        dir = tmpl;
    }
    fs::create_directories(dir);
    std::string why;
    if (fullDisk && (!testing_support::EnterPrivateMounts(why) || !testing_support::MountSmallDisk(dir, 1024, why))) {
        std::printf("{\"skipped\":\"no small disk: %s\"}\n", why.c_str());
        if (ownDir) fs::remove_all(dir);
        return 0;
    }
    const std::string store = dir + "/store";
    const std::string filler = dir + "/filler";
    fs::create_directories(store);

    const auto started = std::chrono::steady_clock::now();
    auto wait = [](pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    };
    {
        const pid_t pid = fork();
        if (pid == 0) SetUpPlayer(store);
        const int status = wait(pid);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "the first launch failed (status %d)\n", status);
            return 1;
        }
    }
    Tally tally;
    Model model;
    if (auto v = Open(store, tally)) model.committed = *v;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(0, 2500);
    for (int round = 0; round < kills; ++round) {
        // The disk fills up while the game plays, part way into the round.
        const bool full = fullDisk && round % 2 == 1;
        if (full) ++tally.fullRounds;
        bool filled = false;
        int fds[2];
        if (pipe(fds) != 0) return 2;
        const pid_t pid = fork();
        if (pid < 0) return 2;
        if (pid == 0) {
            close(fds[0]);
            Play(store, rng(), fds[1]);
        }
        close(fds[1]);
        std::string buffer;
        bool playing = false;
        auto readSome = [&](int timeoutMs) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            char chunk[65536];
            const ssize_t got = read(fds[0], chunk, sizeof chunk);
            if (got <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(got));
            return true;
        };
        // One kill in eight lands while the game starts; the rest at a random moment of play,
        // counted from the start of play so a slow (sanitized) build is killed as often in it.
        const bool duringStart = !full && rng() % 8 == 0;
        auto begun = std::chrono::steady_clock::now();
        if (!duringStart) {
            const auto limit = begun + std::chrono::seconds(60);
            while (buffer.find("S\n") == std::string::npos && std::chrono::steady_clock::now() < limit) readSome(100);
            begun = std::chrono::steady_clock::now();
        }
        // On a full round the disk fills up part way, and the game plays on it a while.
        const int fillDelay = full ? delayMs(rng) / 2 : 0;
        const int delay = duringStart ? delayMs(rng) / 8 : fillDelay + (full ? 300 : 0) + delayMs(rng);
        const auto deadline = begun + std::chrono::milliseconds(delay);
        const auto fillAt = begun + std::chrono::milliseconds(fillDelay);
        for (auto now = std::chrono::steady_clock::now(); now < deadline; now = std::chrono::steady_clock::now()) {
            if (full && !filled && now >= fillAt) filled = testing_support::FillDisk(filler) || true;
            const auto until = full && !filled ? fillAt : deadline;
            readSome(std::max(0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count())));
        }
        kill(pid, SIGKILL);
        const int status = wait(pid);
        while (readSome(0)) {
        }
        close(fds[0]);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            ++tally.childFailures;
            std::fprintf(stderr, "round %d: the game ended by itself (status %d)\n", round, status);
        }
        ++tally.kills;
        // Whole lines only: the last may have been cut by the kill.
        size_t start = 0;
        for (size_t end; (end = buffer.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = buffer.substr(start, end - start);
            if (line == "S") {
                playing = true;
            } else if (line == "X") {
                ++tally.failedOpens;
            } else if (line[0] == 'B') {
                model.pending = model.committed;
                Apply(*model.pending, json::parse(line.substr(1)));
            } else if (line == "C" && model.pending) {
                ++tally.commits;
                model.committed = std::move(*model.pending);
                model.pending.reset();
            } else if (line == "F") {
                ++tally.failedCommits;
                model.pending.reset();
            }
        }
        if (!playing) ++tally.killsBeforePlay;
        if (model.pending) ++tally.killsMidCommit;
        if (filled) fs::remove(filler);
        if (auto found = Open(store, tally)) {
            Check(*found, model, tally, round);
            model.committed = std::move(*found);
        }
        model.pending.reset();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const json result = {{"kills", tally.kills},
                         {"failedOpens", tally.failedOpens},
                         {"lostValues", tally.lostValues},
                         {"tornValues", tally.tornValues},
                         {"childFailures", tally.childFailures},
                         {"commits", tally.commits},
                         {"failedCommits", tally.failedCommits},
                         {"killsMidCommit", tally.killsMidCommit},
                         {"killsBeforePlay", tally.killsBeforePlay},
                         {"fullDiskRounds", tally.fullRounds},
                         {"seed", seed},
                         {"seconds", std::round(seconds * 10) / 10}};
    std::printf("%s\n", result.dump().c_str());
    if (ownDir && !fullDisk) fs::remove_all(dir);
    if (fullDisk) {
        umount2(dir.c_str(), MNT_DETACH);
        if (ownDir) fs::remove_all(dir);
    }
    const bool bad = tally.failedOpens || tally.lostValues || tally.tornValues || tally.childFailures ||
                     tally.commits == 0 || (fullDisk && tally.failedCommits == 0);
    return bad ? 1 : 0;
}
