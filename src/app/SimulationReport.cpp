// The simulator's report over many games, the balance target judged on it, and its chart.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "app/Simulation.h"
#include "engine/platform/NumberFormat.h"

namespace korvun {

using nlohmann::json;

namespace {

// The chart below writes its dungeon axis out as 1 to 12, so a change here must be made there too.
constexpr int kDungeons = 12;
// Used twice: as the last run in which reaching dungeon 12 counts as reached, and as the length a
// game needs before not getting there counts as missed. The rule's text names the number itself.
constexpr int kRunsForDungeon12 = 150;

double Mean(const std::vector<double>& v) {
    // Zero for no values keeps the division defined. Where no data must look different from a real
    // zero, MeanOrNull is used instead.
    if (v.empty()) return 0;
    double total = 0;
    for (double x : v) total += x;
    return total / static_cast<double>(v.size());
}

// Keeps three decimals, so 2 of 3 becomes 0.667. JudgeBalance reads these rounded numbers, so its
// limits apply to them and not to the raw ones.
json Rounded(double v) { return std::round(v * 1000) / 1000; }
json MeanOrNull(const std::vector<double>& v) { return v.empty() ? json(nullptr) : Rounded(Mean(v)); }

// The sums for one kind of player, one hero and one dungeon over all games. runsToClear gets a
// value per clear, while level, strength, hp and the earnings get one per attempt, so their means
// weigh a game by how often it tried.
struct DungeonTally {
    int attempts = 0, clears = 0, deaths = 0, leftWeak = 0, stuck = 0, games = 0, firstTry = 0;
    std::vector<double> runsToClear, level, strength, hp, gold, gems, materials;
    std::map<std::string, int> causes, stuckReasons;
    std::map<uint64_t, int> failedBefore;  // per game that has not cleared it (yet): its tries
};

// For example careless/2. Games with the same key are pooled, and failedBefore tells them apart by
// seed alone, so games of one player and hero need different seeds.
std::string Key(const json& game) { return game.value("player", std::string()) + "/" + std::to_string(game.value("hero", 0)); }

}  // namespace

json Summarise(const std::vector<json>& games) {
    std::map<std::string, std::map<int, DungeonTally>> tallies;  // by player/hero, then dungeon
    struct HeroTally {
        std::string player;
        int hero = 0, games = 0, reached12 = 0;
        std::vector<double> runsTo12;
        std::map<std::string, double> spent;
        std::map<int, std::vector<double>> gold, gems, materials;  // by run number
        int runs = 0, stuck = 0, longest = 0, missed12 = 0;
    };
    std::map<std::string, HeroTally> heroes;
    for (const json& g : games) {
        const std::string key = Key(g);
        HeroTally& ht = heroes[key];
        ht.player = g.value("player", std::string());
        ht.hero = g.value("hero", 0);
        ++ht.games;
        std::map<int, int> attemptsHere;
        // Counts every run in the list, also those the dungeon check below leaves out.
        ht.longest = std::max(ht.longest, static_cast<int>(g["runs"].size()));
        bool reached = false;
        for (const json& r : g["runs"]) {
            const int d = r.value("dungeon", 0);
            // A run with no dungeon number reads as 0 and is left out, so no tally is made outside
            // 1 to 12.
            if (d < 1 || d > kDungeons) continue;
            ++ht.runs;
            const int n = r.value("run", 0);
            // Only the first arrival counts; later tries at dungeon 12 in the same game leave
            // these numbers alone.
            if (d == kDungeons && !reached) {
                reached = true;
                if (n <= kRunsForDungeon12) ++ht.reached12;
                ht.runsTo12.push_back(n);
            }
            DungeonTally& t = tallies[key][d];
            // A game that fails a dungeon twice and then clears it adds 3 attempts, 1 game, 1
            // clear and a 3 to runsToClear. Its two failures are erased from failedBefore on the
            // clear, and firstTry stays as it was.
            const int attempt = ++attemptsHere[d];
            if (attempt == 1) ++t.games;
            ++t.attempts;
            const bool cleared = r.value("cleared", false);
            if (!cleared) ++t.failedBefore[g.value("seed", uint64_t{0})];
            if (cleared) {
                t.failedBefore.erase(g.value("seed", uint64_t{0}));
                ++t.clears;
                t.runsToClear.push_back(attempt);
                if (attempt == 1) ++t.firstTry;
            }
            if (r.value("died", false)) {
                ++t.deaths;
                const json& foe = r.value("foe", json::object());
                // PlayGame writes null for a foe it could not name, and such deaths are gathered
                // under a question mark. A named one reads like Rat (floor 3), so the same monster
                // on another floor is a cause of its own.
                std::string cause = foe.value("monster", json()).is_string() ? foe["monster"].get<std::string>() : "?";
                cause.append(" (floor ").append(std::to_string(foe.value("floor", 0))).append(")");
                ++t.causes[cause];
            }
            if (r.value("leftWeak", false)) ++t.leftWeak;
            if (r.contains("stuck")) {
                ++t.stuck;
                ++t.stuckReasons[r["stuck"].is_string() ? r["stuck"].get<std::string>() : "?"];
                ++ht.stuck;
            }
            const json& e = r.value("entry", json::object());
            t.level.push_back(e.value("level", 0));
            t.strength.push_back(e.value("strength", 0));
            t.hp.push_back(e.value("HP", 0));
            // A run that got stuck before the dungeon has no earnings object. It still adds zeros
            // here, so each of these lists has one value per attempt.
            const json& earned = r.value("earned", json::object());
            t.gold.push_back(earned.value("gold", 0));
            t.gems.push_back(earned.value("gems", 0));
            t.materials.push_back(earned.value("materials", 0));
            ht.gold[n].push_back(earned.value("gold", 0));
            ht.gems[n].push_back(earned.value("gems", 0));
            ht.materials[n].push_back(earned.value("materials", 0));
        }
        // A shorter game that never got to dungeon 12 is not counted as missed, since it might
        // have got there with more runs.
        if (!reached && static_cast<int>(g["runs"].size()) >= kRunsForDungeon12) ++ht.missed12;
        if (const json& sp = g.value("spent", json::object()); sp.is_object())
            for (const auto& [k, v] : sp.items())
                if (v.is_number()) ht.spent[k] += v.get<double>();
    }

    json dungeons = json::array();
    for (const auto& [key, byDungeon] : tallies)
        for (const auto& [d, t] : byDungeon) {
            // The entry is there already: the loop above makes the hero's tally before it makes
            // any dungeon tally under the same key.
            const HeroTally& ht = heroes[key];
            // The most tries a game made here without clearing it.
            int mostTriesUncleared = 0;
            for (const auto& [game, n] : t.failedBefore) mostTriesUncleared = std::max(mostTriesUncleared, n);
            json causes = json::array();
            std::vector<std::pair<int, std::string>> sorted;
            // Negative counts make the plain ascending sort put the most frequent first and equal
            // counts in order of name. Rat 5, Bat 3 and Ant 3 come out as Rat, Ant, Bat; the sign
            // is turned back when written.
            for (const auto& [c, n] : t.causes) sorted.push_back({-n, c});
            std::sort(sorted.begin(), sorted.end());
            for (size_t i = 0; i < sorted.size() && i < 5; ++i)
                causes.push_back({{"cause", sorted[i].second}, {"count", -sorted[i].first}});
            // winRate is per attempt and firstTry per game. Ten games that clear a dungeon in 25
            // attempts, 4 of them at once, give 0.4 for both, while runsToClear is 2.5. Means with
            // no values are written as null, which the judge and the chart have to expect.
            dungeons.push_back({{"player", ht.player},
                                {"hero", ht.hero},
                                {"dungeon", d},
                                {"games", t.games},
                                {"attempts", t.attempts},
                                {"clears", t.clears},
                                {"winRate", t.attempts ? Rounded(static_cast<double>(t.clears) / t.attempts) : json(nullptr)},
                                {"firstTry", t.games ? Rounded(static_cast<double>(t.firstTry) / t.games) : json(nullptr)},
                                {"runsToClear", MeanOrNull(t.runsToClear)},
                                {"clearedBy", t.runsToClear.size()},
                                {"mostTriesUncleared", mostTriesUncleared},
                                {"deaths", t.deaths},
                                {"leftWeak", t.leftWeak},
                                {"stuck", t.stuck},
                                {"stuckReasons", t.stuckReasons},
                                {"deathCauses", causes},
                                {"entry", {{"level", MeanOrNull(t.level)}, {"strength", MeanOrNull(t.strength)}, {"HP", MeanOrNull(t.hp)}}},
                                {"earnedPerRun", {{"gold", MeanOrNull(t.gold)}, {"gems", MeanOrNull(t.gems)}, {"materials", MeanOrNull(t.materials)}}}});
        }

    json heroList = json::array();
    for (const auto& [key, ht] : heroes) {
        json spent = json::object();
        // Divided by all games of this player and hero, so a game that bought none of something
        // pulls its mean down.
        for (const auto& [k, v] : ht.spent) spent[k] = Rounded(v / std::max(1, ht.games));
        json perRun = json::array();
        // Later run numbers are averaged over fewer games, as some games end early, so each row
        // carries its own count. The lookups with at() cannot fail, because the three maps are
        // filled together for the same run number.
        for (const auto& [n, gold] : ht.gold)
            perRun.push_back({{"run", n},
                              {"games", gold.size()},
                              {"gold", Rounded(Mean(gold))},
                              {"gems", Rounded(Mean(ht.gems.at(n)))},
                              {"materials", Rounded(Mean(ht.materials.at(n)))}});
        heroList.push_back({{"player", ht.player},
                            {"hero", ht.hero},
                            {"games", ht.games},
                            {"runs", ht.runs},
                            {"stuckRuns", ht.stuck},
                            {"longestGame", ht.longest},
                            {"reachedDungeon12", ht.reached12},
                            {"missedDungeon12", ht.missed12},
                            {"runsToReachDungeon12", MeanOrNull(ht.runsTo12)},
                            {"spentPerGame", spent},
                            {"earnedByRun", perRun}});
    }
    json report = {{"games", games.size()}, {"dungeons", dungeons}, {"heroes", heroList}};
    // Judged on the finished JSON, so the rules rest on the same numbers the report shows.
    report["balance"] = JudgeBalance(dungeons, heroList);
    return report;
}

// Goes hero by hero and adds a rule only where the report has the data for it. A report without
// careless games, for instance, simply has no rule comparing the careless and the careful player.
json JudgeBalance(const json& dungeons, const json& heroes) {
    json rules = json::array();
    // Gives a pointer into `dungeons`, or null when that player and hero never tried the dungeon.
    // Callers must check it before use.
    auto find = [&](const std::string& player, int hero, int dungeon) -> const json* {
        for (const json& d : dungeons)
            if (d["player"] == player && d["hero"] == hero && d["dungeon"] == dungeon) return &d;
        return nullptr;
    };
    // The list of heroes has an entry for each kind of player, so a hero can come up several
    // times. Each number is kept once, in order of first appearance, or his rules would be
    // repeated.
    std::vector<int> heroNumbers;
    for (const json& h : heroes)
        if (std::find(heroNumbers.begin(), heroNumbers.end(), h["hero"].get<int>()) == heroNumbers.end())
            heroNumbers.push_back(h["hero"]);
    for (int hero : heroNumbers) {
        if (const json* d1 = find("spender", hero, 1)) {
            // With 20 games, 19 first tries that clear it give 0.95 and hold; 18 give 0.9 and do
            // not.
            const double first = d1->value("firstTry", 0.0);
            rules.push_back({{"rule", "dungeon 1 cleared on the first try in at least 95 of 100 games"},
                             {"hero", hero}, {"measured", first}, {"games", (*d1)["games"]}, {"holds", first >= 0.95}});
        }
        for (int d = 2; d <= kDungeons; ++d) {
            const json* t = find("spender", hero, d);
            if (!t || (*t)["runsToClear"].is_null()) continue;
            const double runs = (*t)["runsToClear"].get<double>();
            // A game that tried it four times without clearing it counts against it too; one that
            // ran out of runs after fewer tries tells nothing yet.
            const int most = t->value("mostTriesUncleared", 0);
            // A mean of 2.5 holds while the longest uncleared series is 3 tries, and fails once
            // some game has tried 4 times in vain, though the mean itself has not moved.
            rules.push_back({{"rule", "a later dungeon needs 1 to 4 runs on average"}, {"hero", hero}, {"dungeon", d},
                             {"measured", runs}, {"clearedBy", (*t)["clearedBy"]}, {"games", (*t)["games"]},
                             {"mostTriesUncleared", most}, {"holds", runs >= 1 && runs <= 4 && most < 4}});
        }
        for (const json& h : heroes)
            // Judged only on games that were long enough to tell, or got there.
            if (h["player"] == "spender" && h["hero"] == hero &&
                (h.value("missedDungeon12", 0) > 0 || h.value("reachedDungeon12", 0) > 0)) {
                // A game cut short before 150 runs that had not got there yet tells nothing.
                const int reached = h["reachedDungeon12"], missed = h["missedDungeon12"];
                rules.push_back({{"rule", "dungeon 12 reached within 150 runs"}, {"hero", hero}, {"reached", reached},
                                 {"missed", missed}, {"undecided", h["games"].get<int>() - reached - missed},
                                 {"holds", missed == 0}});
            }
        // Needs a win rate from both players for the same hero and dungeon. Equal rates hold, so a
        // dungeon that both always clear, or never do, is no breach.
        for (int d = 1; d <= kDungeons; ++d) {
            const json* careless = find("careless", hero, d);
            const json* careful = find("careful", hero, d);
            if (!careless || !careful || careless->value("winRate", json()).is_null() ||
                careful->value("winRate", json()).is_null())
                continue;
            const double a = (*careless)["winRate"], b = (*careful)["winRate"];
            rules.push_back({{"rule", "the careless player clears no dungeon more often than the careful one"},
                             {"hero", hero}, {"dungeon", d}, {"careless", a}, {"careful", b}, {"holds", a <= b}});
        }
    }
    return rules;
}

namespace {

std::string Num(double v, int decimals = 1) { return eng::NumberFormat::Fixed(v, decimals); }

// Any name other than careless and careful gets the spender's green, so a new kind of player needs
// a colour here to be told apart.
const char* PlayerColour(const std::string& player) {
    if (player == "careless") return "#d9534f";
    if (player == "careful") return "#3a87d6";
    return "#2e9e57";
}
// The empty pattern stands for a solid line, and callers leave out the dash attribute for it. Hero
// numbers outside 1 to 4 are drawn like the nearest of these.
const char* HeroDash(int hero) {
    static const char* dashes[] = {"", "6,3", "2,3", "8,3,2,3"};
    return dashes[std::clamp(hero, 1, 4) - 1];
}

// One panel: a frame with a title, axes and a legend, in its own coordinate system.
struct Panel {
    // Built with braces in the order of the fields, so a field added or moved changes every panel
    // below. The upper limits must lie above the lower ones, since X and Y divide by the
    // difference.
    std::ostringstream& svg;
    double x, y, w, h;
    double xMin, xMax, yMin, yMax;
    // Leaves 50 units on the left for the numbers and 20 on the right. In the first panel, at 20
    // and 450 wide, dungeon 1 lands at 70 and dungeon 12 at 450.
    double X(double v) const { return x + 50 + (v - xMin) / (xMax - xMin) * (w - 70); }
    // SVG counts downwards, so larger values are subtracted from the base line. In the win rate
    // panel, at 110 and 300 high, 0 lands at 380 and 1 at 140.
    double Y(double v) const { return y + h - 30 - (v - yMin) / (yMax - yMin) * (h - 60); }
    // The tick counts are steps, so 5 gives six lines, and neither may be 0. Title and label go in
    // without Escape, so they must hold no markup characters.
    void Frame(const std::string& title, const std::string& xLabel, int xTicks, int yTicks) {
        svg << "<rect x='" << Num(x) << "' y='" << Num(y) << "' width='" << Num(w) << "' height='" << Num(h)
            << "' fill='#fbfbf8' stroke='#ccc'/>\n";
        svg << "<text x='" << Num(x + 10) << "' y='" << Num(y + 18) << "' font-size='14' font-weight='bold'>" << title << "</text>\n";
        for (int i = 0; i <= yTicks; ++i) {
            const double v = yMin + (yMax - yMin) * i / yTicks;
            svg << "<line x1='" << Num(X(xMin)) << "' x2='" << Num(X(xMax)) << "' y1='" << Num(Y(v)) << "' y2='" << Num(Y(v))
                << "' stroke='#e4e4e4'/>\n";
            // Ranges below 5 get a decimal, or the steps of the win rate, 0.2 apart, would all
            // read as 0 or 1.
            svg << "<text x='" << Num(x + 44) << "' y='" << Num(Y(v) + 4) << "' font-size='10' text-anchor='end'>"
                << Num(v, yMax - yMin < 5 ? 1 : 0) << "</text>\n";
        }
        // Eleven steps from 1 to 12 put a whole number under each dungeon.
        for (int i = 0; i <= xTicks; ++i) {
            const double v = xMin + (xMax - xMin) * i / xTicks;
            svg << "<text x='" << Num(X(v)) << "' y='" << Num(y + h - 16) << "' font-size='10' text-anchor='middle'>"
                << Num(v, 0) << "</text>\n";
        }
        svg << "<text x='" << Num(x + w / 2) << "' y='" << Num(y + h - 3) << "' font-size='10' text-anchor='middle'>" << xLabel
            << "</text>\n";
    }
    // Joins the points in the order given, so the caller brings them sorted by x. A missing
    // dungeon leaves no gap: its neighbours are joined. The circles keep a series with a single
    // point visible, where the line alone would show nothing.
    void Line(const std::vector<std::pair<double, double>>& points, const char* colour, const char* dash, double width = 2) {
        if (points.empty()) return;
        svg << "<polyline fill='none' stroke='" << colour << "' stroke-width='" << Num(width) << "'";
        if (*dash) svg << " stroke-dasharray='" << dash << "'";
        svg << " points='";
        for (const auto& [px, py] : points) svg << Num(X(px)) << "," << Num(Y(py)) << " ";
        svg << "'/>\n";
        for (const auto& [px, py] : points)
            svg << "<circle cx='" << Num(X(px)) << "' cy='" << Num(Y(py)) << "' r='2.5' fill='" << colour << "'/>\n";
    }
};

// Works through the text once, so the ampersands it writes are not escaped again. The apostrophe
// is included because the chart puts its attributes in single quotes.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '\'') out += "&apos;";
        else out += c;
    }
    return out;
}

}  // namespace

std::string ChartSvg(const json& report) {
    // The page has a fixed size and the panels stand at fixed places: rows at 110, 430 and 710,
    // then the spending, then the causes of death. Making one taller means moving those under it.
    const double W = 960, H = 1560;
    std::ostringstream svg;
    svg << "<?xml version='1.0' encoding='UTF-8'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='" << Num(W) << "' height='"
        << Num(H) << "' viewBox='0 0 " << Num(W) << " " << Num(H) << "' font-family='DejaVu Sans, sans-serif'>\n";
    svg << "<rect width='100%' height='100%' fill='white'/>\n";
    svg << "<text x='20' y='30' font-size='20' font-weight='bold'>Saga of Korvun: balance over " << report.value("games", 0)
        << " simulated games</text>\n";
    // The report is const, so looking up a key cannot add it: dungeons and heroes must be present,
    // as Summarise leaves them.
    const json& dungeons = report["dungeons"];
    // Series by player and hero.
    std::map<std::pair<std::string, int>, std::vector<const json*>> series;
    // Holds pointers into the report, which outlives them. Summarise writes the dungeons of each
    // player and hero in rising order, so the lines run from left to right.
    for (const json& d : dungeons) series[{d["player"].get<std::string>(), d["hero"].get<int>()}].push_back(&d);
    // `sub` reaches one level deeper, as for the level inside entry. Null values give no point, so
    // a dungeon nobody cleared is absent from the runs line instead of being drawn at 0.
    auto byDungeon = [&](const char* field, const char* sub = nullptr) {
        std::map<std::pair<std::string, int>, std::vector<std::pair<double, double>>> out;
        for (const auto& [k, list] : series)
            for (const json* d : list) {
                const json& v = sub ? (*d)[field][sub] : (*d)[field];
                if (v.is_number()) out[k].push_back({(*d)["dungeon"].get<double>(), v.get<double>()});
            }
        return out;
    };
    // `floor` is the least the top may be, so a panel without data still has a range to divide by.
    auto maxOf = [](const auto& lines, double floor) {
        double m = floor;
        for (const auto& [k, pts] : lines)
            for (const auto& [px, py] : pts) m = std::max(m, py);
        return m;
    };
    auto draw = [&](Panel& p, const auto& lines) {
        for (const auto& [k, pts] : lines) p.Line(pts, PlayerColour(k.first), HeroDash(k.second));
    };
    // One legend for every panel: colour by kind of player, dashes by hero.
    {
        int i = 0;
        for (const auto& [k, list] : series) {
            // Four entries to a row: entry 5, counted from 0, stands at 255 across and 68 down.
            // Twelve of them, three players with four heroes, fill three rows and end above the
            // first panels.
            const double lx = 20 + (i % 4) * 235, ly = 52 + (i / 4) * 16;
            svg << "<line x1='" << Num(lx) << "' x2='" << Num(lx + 28) << "' y1='" << Num(ly - 4) << "' y2='" << Num(ly - 4)
                << "' stroke='" << PlayerColour(k.first) << "' stroke-width='2.5'"
                << (*HeroDash(k.second) ? std::string(" stroke-dasharray='") + HeroDash(k.second) + "'" : "") << "/>\n";
            svg << "<text x='" << Num(lx + 34) << "' y='" << Num(ly) << "' font-size='12'>" << Escape(k.first) << ", hero "
                << k.second << "</text>\n";
            ++i;
        }
    }

    {
        Panel p{svg, 20, 110, 450, 300, 1, 12, 0, 1};
        p.Frame("Win rate per dungeon", "dungeon", 11, 5);
        draw(p, byDungeon("winRate"));
    }
    {
        const auto lines = byDungeon("runsToClear");
        // The top is at least 4, so the target band always fits inside. A largest mean of 2.5
        // gives an axis to 4, one of 6.3 an axis to 7.
        Panel p{svg, 490, 110, 450, 300, 1, 12, 0, std::ceil(maxOf(lines, 4))};
        p.Frame("Runs needed to clear (mean of the games that did)", "dungeon", 11, 4);
        // The target band: one to four runs.
        svg << "<rect x='" << Num(p.X(1)) << "' y='" << Num(p.Y(4)) << "' width='" << Num(p.X(12) - p.X(1)) << "' height='"
            << Num(p.Y(1) - p.Y(4)) << "' fill='#2e9e57' fill-opacity='0.08'/>\n";
        draw(p, lines);
    }
    {
        int panel = 0;
        for (const char* field : {"level", "strength", "HP"}) {
            const auto lines = byDungeon("entry", field);
            // Three panels 300 wide start at 20, 333 and 646. A tenth is added on top, so a
            // highest value of 50 gives an axis to 55 and the line stays off the frame.
            Panel p{svg, 20.0 + panel * 313, 430, 300, 260, 1, 12, 0, std::ceil(maxOf(lines, 1) * 1.1)};
            p.Frame(std::string("Hero's ") + field + " on entry", "dungeon", 11, 4);
            draw(p, lines);
            ++panel;
        }
    }
    {
        // Earned per run, by run number, for each player and hero.
        int panel = 0;
        for (const char* field : {"gold", "gems", "materials"}) {
            std::map<std::pair<std::string, int>, std::vector<std::pair<double, double>>> lines;
            // Starts at 2 so that games of a single run still give the axis a width; from 1 to 1
            // the panel would divide by zero.
            double maxRun = 2;
            for (const json& h : report["heroes"])
                for (const json& r : h["earnedByRun"]) {
                    lines[{h["player"].get<std::string>(), h["hero"].get<int>()}].push_back({r["run"].get<double>(), r[field].get<double>()});
                    maxRun = std::max(maxRun, r["run"].get<double>());
                }
            double low = 0;  // gems paid in a dungeon (the wizard, a revival) make a run's earnings negative
            for (const auto& [k, pts] : lines)
                for (const auto& [px, py] : pts) low = std::min(low, py);
            // The axis goes down to 0 or, with a lowest value of -12.5, to -13.
            Panel p{svg, 20.0 + panel * 313, 710, 300, 260, 1, maxRun, std::floor(low), std::ceil(maxOf(lines, 1) * 1.1)};
            p.Frame(std::string(field) + " earned per run", "run", 5, 4);
            for (const auto& [k, pts] : lines) p.Line(pts, PlayerColour(k.first), HeroDash(k.second), 1.2);
            ++panel;
        }
    }
    {
        // What the spender bought and upgraded, per game.
        svg << "<text x='20' y='1010' font-size='14' font-weight='bold'>Bought and upgraded per game (spender)</text>\n";
        double y = 1032;
        for (const json& h : report["heroes"]) {
            if (h["player"] != "spender") continue;
            double x = 20;
            svg << "<text x='" << Num(x) << "' y='" << Num(y) << "' font-size='12'>hero " << h["hero"].get<int>() << ":</text>\n";
            x += 60;
            for (const auto& [k, v] : h["spentPerGame"].items()) {
                // A bar is 1.25 units long per piece and stops at 125, which is 100 pieces, so it
                // cannot run into the next one 145 further on. The number beneath it is not
                // capped, and a tiny value still shows as 1 unit.
                const double bar = std::min(125.0, v.get<double>() * 1.25);
                svg << "<rect x='" << Num(x) << "' y='" << Num(y - 10) << "' width='" << Num(std::max(1.0, bar))
                    << "' height='10' fill='#2e9e57' fill-opacity='0.6'/>\n<text x='" << Num(x) << "' y='" << Num(y + 12)
                    << "' font-size='10'>" << k << " " << Num(v.get<double>()) << "</text>\n";
                x += 145;
            }
            y += 34;
        }
    }
    {
        // Causes of death: the monster and floor, most frequent first, per player and hero.
        double y = 1032.0 + 34 * 4 + 20;
        // Stands at 1188, which leaves room above for four heroes' rows of 34 each.
        svg << "<text x='20' y='" << Num(y) << "' font-size='14' font-weight='bold'>Causes of death (monster, floor: count)</text>\n";
        y += 20;
        // Puts the dungeons of one player and hero together, with the dungeon in the name, as in
        // d3 Rat (floor 2), so equal monsters and floors of different dungeons stay apart.
        // Summarise has kept only five causes per dungeon, so rarer ones are not in these counts.
        std::map<std::pair<std::string, int>, std::map<std::string, int>> causes;
        for (const json& d : dungeons)
            for (const json& c : d["deathCauses"])
            {
                std::string what = "d";
                what.append(std::to_string(d["dungeon"].get<int>())).append(" ").append(c["cause"].get<std::string>());
                causes[{d["player"].get<std::string>(), d["hero"].get<int>()}][what] += c["count"].get<int>();
            }
        for (const auto& [k, list] : causes) {
            // Rows start at 1208 and are 16 apart, so 21 fit before the page's edge; further
            // players and heroes are left out.
            if (y > H - 20) break;
            std::vector<std::pair<int, std::string>> sorted;
            for (const auto& [c, n] : list) sorted.push_back({-n, c});
            std::sort(sorted.begin(), sorted.end());
            std::string text = k.first + ", hero " + std::to_string(k.second) + ": ";
            for (size_t i = 0; i < sorted.size() && i < 5; ++i)
                text.append(i ? "; " : "").append(sorted[i].second).append(": ").append(std::to_string(-sorted[i].first));
            // Monster names come from the game's data and may hold an apostrophe or a markup
            // character, so the whole line is escaped.
            svg << "<text x='20' y='" << Num(y) << "' font-size='11' fill='" << PlayerColour(k.first) << "'>" << Escape(text)
                << "</text>\n";
            y += 16;
        }
    }
    svg << "</svg>\n";
    return svg.str();
}

}  // namespace korvun
