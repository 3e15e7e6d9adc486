/*
 * Spreads the games over forked worker processes and gathers their results into one report. The
 * parent lays out a plan for each game, and each worker plays its share and writes JSON lines to
 * its own pipe. The parent polls the pipes, counts runs for the progress bar and collects the
 * finished games, then reaps the workers, sorts the games and derives the report, the files and
 * the exit status. With a games log given, no worker is forked and the logged games go straight
 * into the same reporting steps.
 */
#include "app/Simulator.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/Simulation.h"

namespace korvun {

using nlohmann::json;

namespace {

// Loops because write may take only part of the text; a signal that interrupts it just leads to
// another try. False means the rest could not be sent.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void ProgressBar(int done, int total, int floors, double seconds, bool final) {
    const int width = 40;
    // 450 of 1800 runs gives 450 * 40 / 1800 = 10 marks and 30 dots. A total of zero shows a full
    // bar instead of dividing by it, and min keeps the count of dots from going negative.
    const int filled = total ? std::min(width, done * width / total) : width;
    std::fprintf(stderr, "\r[%s%s] %d/%d runs, %d floors, %.0f floors/s%s", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(width - filled), '.').c_str(), done, total, floors,
                 seconds > 0 ? floors / seconds : 0.0, final ? "\n" : "");
    std::fflush(stderr);
}

bool WriteFile(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the stream is tested, so that a write failing only when the buffer is emptied
    // still counts as a failure.
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

int Simulate(const SimulateOptions& o, std::ostream& out) {
    std::vector<GamePlan> plans;
    for (int hero : o.heroes)
        for (const std::string& player : o.players)
            for (int g = 0; g < o.games; ++g) {
                GamePlan s;
                s.hero = hero;
                s.player = player;
                // Seeds restart for each hero and player: with seed 1 and 10 games, each pair gets
                // seeds 1 to 10.
                s.seed = o.seed + static_cast<uint64_t>(g);
                s.runs = o.runs;
                s.gameData = o.gameData;
                s.timeScale = o.timeScale;
                s.replayDir = o.replays;
                plans.push_back(s);
            }
    std::vector<json> games;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // worker.
    int jobs = o.jobs > 0 ? o.jobs : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    // No more workers than games. Without any plans this gives 0, and the check after the fork
    // loop ends the call with status 1.
    jobs = std::min<int>(jobs, static_cast<int>(plans.size()));
    const int total = static_cast<int>(plans.size()) * o.runs;
    const bool terminal = isatty(STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();

    // Each worker plays every jobs-th game and sends one line per run and one per game.
    std::vector<int> fds;
    std::vector<pid_t> pids;
    if (!o.fromLog.empty()) {
        std::ifstream in(o.fromLog);
        if (!in) {
            out << json{{"ok", false}, {"error", "cannot read " + o.fromLog}}.dump() << std::endl;
            return 2;
        }
        // Lines that are not JSON objects with a "runs" key are skipped, blank ones included.
        for (std::string line; std::getline(in, line);)
            if (json g = json::parse(line, nullptr, false); g.is_object() && g.contains("runs")) games.push_back(std::move(g));
        // Matches the plan count to the games read, so the completeness check behind the exit
        // status holds for a log of any length.
        plans.resize(games.size());
        jobs = 0;
    }
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        // A failed pipe or fork ends the starting, but workers already running keep their stride
        // of `jobs`. The games of those not started stay unplayed, and the count at the end turns
        // that into status 1.
        if (pipe(p) != 0) break;
        // Empties the stdio buffers first, so the child does not inherit a copy of text still
        // waiting to be written.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid < 0) {
            close(p[0]);
            close(p[1]);
            break;
        }
        if (pid == 0) {
            close(p[0]);
            for (size_t i = static_cast<size_t>(w); i < plans.size(); i += static_cast<size_t>(jobs)) {
                const json game = PlayGame(plans[i], [&](const json& run) {
                    WriteAll(p[1], json{{"run", run.value("run", 0)}, {"floors", run.value("floors", 0)}}.dump() + "\n");
                });
                WriteAll(p[1], json{{"game", game}}.dump() + "\n");
            }
            close(p[1]);
            // _exit leaves without running the exit handlers and static destructors the child
            // inherited from the parent.
            _exit(0);
        }
        // The parent must drop its write end before the next fork: a pipe reports its end only
        // once every copy of that end is closed, and the reading loop waits for this.
        close(p[1]);
        fds.push_back(p[0]);
        pids.push_back(pid);
    }
    if (fds.empty() && o.fromLog.empty()) {
        out << json{{"ok", false}, {"error", "no worker could start"}}.dump() << std::endl;
        return 1;
    }

    std::vector<std::string> pending(fds.size());
    int done = 0, floors = 0;
    size_t open = fds.size();
    auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    while (open > 0) {
        std::vector<pollfd> polls;
        for (int fd : fds)
            if (fd >= 0) polls.push_back({fd, POLLIN, 0});
        // The timeout of a second lets the bar's time and rate move on while no worker reports.
        // After an interrupted poll, revents is still 0 everywhere, so nothing is read.
        if (poll(polls.data(), polls.size(), 1000) < 0 && errno != EINTR) break;
        for (const pollfd& pf : polls) {
            if (!(pf.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const size_t i = static_cast<size_t>(std::find(fds.begin(), fds.end(), pf.fd) - fds.begin());
            char buf[65536];
            const ssize_t n = read(pf.fd, buf, sizeof buf);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                close(pf.fd);
                // The slot is marked, not erased, so that fds and pending keep the same index for
                // each worker.
                fds[i] = -1;
                --open;
                continue;
            }
            // A read can end in the middle of a line; the remainder waits here, per worker, for
            // the next one.
            pending[i].append(buf, static_cast<size_t>(n));
            for (size_t nl; (nl = pending[i].find('\n')) != std::string::npos;) {
                const json line = json::parse(pending[i].substr(0, nl), nullptr, false);
                pending[i].erase(0, nl + 1);
                if (line.is_discarded()) continue;
                if (line.contains("game")) {
                    // A game that ended early (all cleared, or stuck) gives back its unplayed runs.
                    done += o.runs - static_cast<int>(line["game"]["runs"].size());
                    games.push_back(line["game"]);
                } else {
                    ++done;
                    floors += line.value("floors", 0);
                }
            }
        }
        if (terminal) ProgressBar(done, total, floors, seconds(), false);
    }
    bool failed = false;
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    const double elapsed = seconds();
    if (terminal && jobs > 0) ProgressBar(total, total, floors, elapsed, true);

    // The same order whatever the workers' pace.
    std::sort(games.begin(), games.end(), [](const json& a, const json& b) {
        return std::make_tuple(a["hero"].get<int>(), a["player"].get<std::string>(), a["seed"].get<uint64_t>()) <
               std::make_tuple(b["hero"].get<int>(), b["player"].get<std::string>(), b["seed"].get<uint64_t>());
    });
    json report = Summarise(games);
    report["settings"] = {{"heroes", o.heroes}, {"players", o.players}, {"games", o.games}, {"runs", o.runs},
                          {"seed", o.seed}, {"jobs", jobs}, {"timeScale", o.timeScale}};
    // Floors are counted from the workers' run lines, so a report made from a log shows 0 floors
    // and zero rates.
    report["speed"] = {{"floors", floors}, {"seconds", std::round(elapsed * 100) / 100}, {"workers", jobs},
                       {"floorsPerSecond", elapsed > 0 ? std::round(floors / elapsed) : 0},
                       {"floorsPerSecondPerWorker", elapsed > 0 && jobs > 0 ? std::round(floors / elapsed / jobs) : 0}};
    // A worker that failed or a game that is absent gives 1; a file that cannot be written
    // replaces that with 2 below.
    int status = failed || games.size() != plans.size() ? 1 : 0;
    if (!o.report.empty() && !WriteFile(o.report, report.dump(2) + "\n")) status = 2;
    if (!o.chart.empty() && !WriteFile(o.chart, ChartSvg(report))) status = 2;
    if (!o.gamesLog.empty()) {
        std::string lines;
        for (const json& g : games) lines += g.dump() + "\n";
        if (!WriteFile(o.gamesLog, lines)) status = 2;
    }
    int holds = 0, rules = 0;
    json broken = json::array();
    for (const json& r : report["balance"]) {
        ++rules;
        holds += r["holds"].get<bool>();
        if (!r["holds"].get<bool>()) broken.push_back(r);
    }
    // A broken rule changes the status only when nothing else went wrong, so 3 never hides a 1 or
    // 2.
    if (o.failOnBalance && !broken.empty() && status == 0) status = 3;
    out << json{{"ok", status == 0}, {"games", games.size()}, {"floors", floors}, {"seconds", report["speed"]["seconds"]},
                {"floorsPerSecond", report["speed"]["floorsPerSecond"]}, {"balanceRules", rules}, {"balanceHolds", holds}, {"broken", broken}}
               .dump()
        << std::endl;
    return status;
}

}  // namespace korvun
