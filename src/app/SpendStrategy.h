#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace korvun {

// The spender between two runs, on the main menu: claims the lasting quests that are done, opens
// the free chest when it is ready, buys the hero's levels while his gold lasts, wears the best
// item of each kind he has and upgrades what he wears, and his artefacts. Like PlayStrategy it
// sees only what `state` and `buttons` report, and taps through the normal input path; it starts
// and ends on the main menu.
class SpendStrategy {
public:
    using Command = std::function<nlohmann::json(const std::string&)>;
    explicit SpendStrategy(Command run) : run_(std::move(run)) {}

    struct Spent {
        int levels = 0;            // hero levels bought
        int itemUpgrades = 0;      // levels of worn items
        int artefactUpgrades = 0;  // levels of artefacts
        int equipped = 0;          // better items put on
        int questsClaimed = 0;
        int chests = 0;  // free chests opened
        Spent& operator+=(const Spent& o);
    };
    Spent BetweenRuns();

private:
    bool Offered(const std::string& id);
    void Tap(const std::string& id, double settle);
    // Taps `id` while it is offered, each time waiting until the window takes taps again; how often.
    int TapWhileOffered(const std::string& id, int most);
    void BackToMenu();
    void ClaimQuests(Spent& spent);
    void OpenFreeChest(Spent& spent);
    void Items(Spent& spent);
    Command run_;
};

}  // namespace korvun
