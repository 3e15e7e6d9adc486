/*
 * Turns a played session into a file of JSON lines, and plays such a file back to learn whether
 * the game ends the same way. Begin takes the starting values, Record adds commands with the frame
 * they came at, and End keeps the final state and store; Write and Read carry this through a file
 * as a start line, command lines and an end line. PlayReplay lays the recorded store, builds an
 * App from the starting values, runs the commands in order and compares the outcome. Both sides
 * read the frame count and time scale from eng::Time, not from the log or the App.
 */
#include "app/Replay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <ctime>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/time/Time.h"

namespace korvun {

using nlohmann::json;

namespace {

// Without a space, find gives npos and the whole command comes back: "advance 0.5" gives
// "advance", "state" stays "state".
std::string Word(const std::string& command) { return command.substr(0, command.find(' ')); }

// Writes `store` as the whole content of the store in `dir`, through a game that is made and
// dropped again: the replay's game then opens it as the recorded one did.
void LayStore(const AppOptions& base, const std::string& dir, const json& store) {
    AppOptions o = base;
    o.headless = true;
    o.storeDir = dir;
    App setup(o);
    eng::KeyValueStore& s = setup.game().store();
    // A named folder may already hold values; keys the record lacks must go, or they would steer
    // the game and show up as store differences.
    for (const std::string& key : s.Keys())
        if (!store.contains(key)) s.DeleteKey(key);
    // Integers and strings are the two kinds StoreJson records; a value of another type is passed
    // over.
    for (const auto& [key, value] : store.items()) {
        if (value.is_number_integer()) s.SetInt(key, value.get<int32_t>());
        else if (value.is_string()) s.SetString(key, value.get<std::string>());
    }
    s.Flush();
}

// The top-level fields of two objects that differ, sorted.
json Differences(const json& a, const json& b) {
    // Names from `a` come first, then those only `b` has: {"x":1,"y":2} against {"a":4,"y":3}
    // gives x, y, a.
    json out = json::array();
    if (!a.is_object() || !b.is_object()) {
        // Reached when an end line carried no state or store: Read leaves null there, which
        // differs from an object as a whole.
        if (a != b) out.push_back("(whole)");
        return out;
    }
    for (const auto& [k, v] : a.items())
        if (!b.contains(k) || b[k] != v) out.push_back(k);
    for (const auto& [k, v] : b.items())
        if (!a.contains(k)) out.push_back(k);
    return out;
}

}  // namespace

// Call this before the first recorded command, since it captures the point a replay starts from.
// The seed is asked of the running game, not of the options.
ReplayLog ReplayLog::Begin(App& app, const AppOptions& options) {
    ReplayLog log;
    log.seed = app.game().seed();
    log.clockTicks = eng::Clock::Now().Ticks();
    log.settings = options.settings;
    log.width = options.width;
    log.height = options.height;
    log.timeScale = eng::Time::timeScale;
    log.store = StoreJson(app);
    return log;
}

// Compares the first word in full, so "tap-tile 3 4" passes and "state" does not. Read refuses a
// file holding a command outside this list, so a new command that changes the game has to be added
// here.
bool ReplayLog::Moves(const std::string& command) {
    static const char* const moving[] = {"advance",       "frames",           "tap",          "tap-tile",
                                         "tap-at",        "key",              "scroll",       "store-set-int",
                                         "store-set-string", "store-delete", "clock-set",    "clock-advance"};
    const std::string w = Word(command);
    for (const char* m : moving)
        if (w == m) return true;
    return false;
}

// Must run before the command does: PlayReplay compares this frame with its own count before it
// runs the entry. An "advance 1" given at frame 100 is kept with 100, not 160.
void ReplayLog::Record(const std::string& command) { entries.push_back({eng::Time::frameCount, command}); }

// Reduces the state and reads the store with the same helpers PlayReplay uses, so that both sides
// of the comparison have the same shape.
void ReplayLog::End(App& app, const json& state) {
    ended = true;
    endFrame = eng::Time::frameCount;
    endState = Comparable(state);
    endStore = StoreJson(app);
}

json ReplayLog::StoreJson(App& app) {
    eng::KeyValueStore& s = app.game().store();
    // Starts as an object so that an empty store is written as {} and not null, which Read would
    // refuse in the start line.
    json out = json::object();
    for (const std::string& key : s.Keys()) {
        switch (s.KindOf(key)) {
            case eng::KeyValueStore::Kind::Int: out[key] = s.GetInt(key); break;
            case eng::KeyValueStore::Kind::String: out[key] = s.GetString(key); break;
            default: break;
        }
    }
    return out;
}

// Takes its own copy, so the caller's state stays whole. It has to be an object: erasing by key
// throws on other types, while a missing key is no error.
json ReplayLog::Comparable(json state) {
    // What was drawn last depends on the window and on when a frame was presented, not on the game.
    state.erase("render");
    state.erase("overflowingTexts");
    state.erase("looks");
    return state;
}

bool ReplayLog::Write(const std::string& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    // The seed goes out as text because many JSON tools hold numbers as doubles, exact only up to
    // 2^53. clockText is for people; Read takes the time from the ticks in "clock".
    json start = {{"replay", 1}, {"seed", std::to_string(seed)}, {"clock", clockTicks},
                  {"clockText", eng::DateTime::FromTicks(clockTicks, eng::DateTimeKind::Local).ToIso8601()},
                  {"settings", settings}, {"size", {width, height}}, {"timeScale", timeScale}, {"store", store}};
    // dump() without an indent escapes line breaks inside strings, which keeps each object on one
    // line as Read expects.
    out << start.dump() << '\n';
    for (const Entry& e : entries) out << json{{"frame", e.frame}, {"command", e.command}}.dump() << '\n';
    if (ended) out << json{{"end", {{"frame", endFrame}, {"state", endState}, {"store", endStore}}}}.dump() << '\n';
    // Flushed before the check, so that a failure while buffered text goes out, such as a full
    // disk, is still reported.
    out.flush();
    if (!out) {
        error = "could not finish writing " + file;
        return false;
    }
    return true;
}

std::optional<ReplayLog> ReplayLog::Read(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return std::nullopt;
    }
    ReplayLog log;
    std::string line;
    int number = 0;
    // Holds `number` by reference, so the message names the line being read, as in "file:3: not a
    // JSON object".
    auto bad = [&](const std::string& what) {
        error = file + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are skipped but counted, which keeps error positions true to the file. The
        // start must stand on the very first line.
        if (line.empty()) continue;
        const json j = json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return bad("not a JSON object");
        if (number == 1) {
            if (j.value("replay", 0) != 1) return bad("not a replay (version 1)");
            const json seed = j.value("seed", json());
            const json clock = j.value("clock", json());
            if (!seed.is_string() || !clock.is_number_integer()) return bad("the start needs a seed and a clock");
            try {
                // stoull stops quietly at the first character it can't use: "12ab" gives 12 with
                // used at 2 of 4, hence the length check. Empty or too large text throws and is
                // caught below.
                size_t used = 0;
                log.seed = std::stoull(seed.get<std::string>(), &used);
                if (used != seed.get<std::string>().size()) return bad("the seed is not a whole number");
            } catch (const std::exception&) {
                return bad("the seed is not a whole number");
            }
            log.clockTicks = clock.get<int64_t>();
            if (log.clockTicks < 0 || log.clockTicks > eng::DateTime::kMaxTicks) return bad("the clock is out of range");
            if (const json s = j.value("settings", json::object()); s.is_object())
                for (const auto& [k, v] : s.items())
                    if (v.is_string()) log.settings[k] = v.get<std::string>();
            if (const json size = j.value("size", json()); size.is_array() && size.size() == 2 &&
                                                         size[0].is_number_integer() && size[1].is_number_integer()) {
                // Sizes are pulled into range rather than refused: 20000 becomes 16384 and -5
                // becomes 0. A missing or malformed size leaves the log's defaults.
                log.width = std::clamp(size[0].get<int>(), 0, 16384);
                log.height = std::clamp(size[1].get<int>(), 0, 16384);
            }
            // A missing scale counts as 1. Zero is refused, 100 is still accepted.
            if (const json ts = j.value("timeScale", json(1)); ts.is_number() && ts.get<double>() > 0 && ts.get<double>() <= 100)
                log.timeScale = ts.get<float>();
            else
                return bad("the time scale is not a number from 0 to 100");
            log.store = j.value("store", json::object());
            if (!log.store.is_object()) return bad("the store is not an object");
            continue;
        }
        if (log.ended) return bad("a line after the end");
        if (j.contains("end")) {
            const json& e = j["end"];
            if (!e.is_object() || !e.value("frame", json()).is_number_integer()) return bad("the end needs its frame");
            log.ended = true;
            log.endFrame = e["frame"].get<int64_t>();
            log.endState = e.value("state", json());
            log.endStore = e.value("store", json());
            continue;
        }
        const json frame = j.value("frame", json()), command = j.value("command", json());
        if (!frame.is_number_integer() || !command.is_string()) return bad("a command needs its frame and text");
        if (!Moves(command.get<std::string>())) return bad("not a command that moves the game: " + command.get<std::string>());
        log.entries.push_back({frame.get<int64_t>(), command.get<std::string>()});
    }
    if (number == 0) {
        error = file + ": empty";
        return std::nullopt;
    }
    return log;
}

// Returns 0 when the end matches or the log has no end, 1 when it differs, and 2 when the replay
// could not start. The JSON reply goes to `out` in each case.
int PlayReplay(const ReplayLog& log, AppOptions base, bool window, std::ostream& out) {
    // A store of its own unless one is named: the recorded store is laid into it first.
    std::string dir = base.storeDir;
    bool ownDir = false;
    if (dir.empty()) {
        // mkdtemp writes the chosen name over the X's in place, so it needs a string it may
        // change.
        std::string tmpl = (std::filesystem::temp_directory_path() / "korvun-replay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            out << json{{"ok", false}, {"error", "no folder for the replay's store"}}.dump() << std::endl;
            return 2;
        }
        dir = tmpl;
        ownDir = true;
    }
    base.storeDir = dir;
    base.seed = log.seed;
    base.seeded = true;
    base.settings = log.settings;
    base.width = log.width;
    base.height = log.height;
    base.clock = eng::DateTime::FromTicks(log.clockTicks, eng::DateTimeKind::Local).ToIso8601();
    // Has to come before the replay's App is made, because that App opens the same folder.
    LayStore(base, dir, log.store);
    int status = 0;
    {
        base.headless = !window;
        App app(base);
        if (!app.ok()) {
            out << json{{"ok", false}, {"error", "the renderer could not start"}}.dump() << std::endl;
            return 2;
        }
        // Set from the ticks once the App stands, so the first command meets the recorded time.
        // The time scale has no place in the options filled above and is set here too.
        eng::Clock::Set(eng::DateTime::FromTicks(log.clockTicks, eng::DateTimeKind::Local));
        eng::Time::timeScale = log.timeScale;
        Driver driver(app);
        if (window) app.backend().Present(app.session(), true);
        int failed = 0;
        int64_t firstOff = -1;
        for (const ReplayLog::Entry& e : log.entries) {
            // Keeps only the first entry whose frame is off, by its recorded frame, and plays on:
            // an entry recorded at 120 but reached at 118 reports 120.
            if (e.frame != eng::Time::frameCount && firstOff < 0) firstOff = e.frame;
            const std::string w = Word(e.command);
            if (window && (w == "advance" || w == "frames")) {
                // Shown at the game's own pace, frame by frame, with the same count of frames.
                std::istringstream in(e.command.substr(w.size()));
                double amount = 0;
                in >> amount;
                // Seconds are rounded up to whole frames at 60 a second: 0.5 gives 30, 0.51 gives
                // 31. The small subtraction keeps floating-point noise just above a whole number
                // from adding a frame.
                const int frames =
                    w == "frames" ? static_cast<int>(amount) : static_cast<int>(std::ceil(amount * 60.0 - 1e-6));
                for (int i = 0; i < frames && !app.session().quitRequested(); ++i) {
                    const auto start = std::chrono::steady_clock::now();
                    app.StepFrames(1);
                    app.backend().Present(app.session());
                    // A frame lasts 1/60 s, or 16,666,667 ns. If stepping and drawing took 4 ms,
                    // about 12.7 ms are slept; a slower frame sleeps not at all, and the lost time
                    // is not made up.
                    const long left = 16'666'667L - static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                        std::chrono::steady_clock::now() - start).count());
                    if (left > 0) {
                        const timespec pause{0, left};
                        nanosleep(&pause, nullptr);
                    }
                }
                continue;
            }
            // A reply without "ok" counts as failed. Failures are reported but neither stop the
            // replay nor change the returned status by themselves.
            if (!driver.Run(e.command).value("ok", false)) ++failed;
            if (window) app.backend().Present(app.session());
        }
        // Here "ok" says only that the replay ran through; whether it ended alike is told by
        // "matches".
        json reply = {{"ok", true}, {"commands", log.entries.size()}, {"frames", eng::Time::frameCount}, {"failed", failed}};
        if (firstOff >= 0) reply["desyncedAtFrame"] = firstOff;
        if (log.ended) {
            const json state = ReplayLog::Comparable(driver.State());
            const json store = ReplayLog::StoreJson(app);
            const json stateDiff = Differences(log.endState, state), storeDiff = Differences(log.endStore, store);
            // The frame count must agree as well, so a run with equal fields that took more or
            // fewer frames is no match.
            const bool same = log.endFrame == eng::Time::frameCount && stateDiff.empty() && storeDiff.empty();
            reply["matches"] = same;
            if (!same) {
                reply["stateDiffers"] = stateDiff;
                reply["storeDiffers"] = storeDiff;
                reply["endFrame"] = log.endFrame;
            }
            status = same ? 0 : 1;
        } else {
            reply["matches"] = nullptr;  // a record cut short: nothing to compare with
        }
        out << reply.dump() << std::endl;
    }
    // Runs after the block above has destroyed the App, so the store is no longer in use. A folder
    // named by the caller is kept, and the error_code form keeps a failed removal from throwing
    // away the status.
    if (ownDir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return status;
}

}  // namespace korvun
