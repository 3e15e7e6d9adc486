// Checks every #include of our sources against the folder rule of the README:
// engine <- game/core <- the other game folders <- game/scenes <- app, and platform <- app.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Layer { Engine, Core, Game, Scenes, App, Platform, Other };

// The layer of a path relative to src/ (a source file or an include target).
Layer LayerOf(const std::string& path) {
    auto starts = [&](const char* prefix) { return path.rfind(prefix, 0) == 0; };
    if (starts("engine/")) return Layer::Engine;
    if (starts("platform/")) return Layer::Platform;
    if (starts("app/")) return Layer::App;
    if (starts("game/core/")) return Layer::Core;
    if (starts("game/scenes/")) return Layer::Scenes;
    if (starts("game/")) return Layer::Game;
    return Layer::Other;
}

int Rank(Layer l) {
    switch (l) {
        case Layer::Engine: return 0;
        case Layer::Core: return 1;
        case Layer::Game: return 2;
        case Layer::Scenes: return 3;
        case Layer::App: return 4;
        default: return -1;
    }
}

// Whether a file in layer `from` may include a header in layer `to`. Folders of the same
// layer (dungeon/ and combat/, say) may include each other.
bool Allowed(Layer from, Layer to) {
    if (from == Layer::Other || to == Layer::Other) return true;  // system and third-party headers
    if (to == Layer::Platform) return from == Layer::Platform || from == Layer::App;
    if (from == Layer::Platform) return to == Layer::Engine;
    return Rank(to) <= Rank(from);
}

struct Arrow {
    std::string file;  // relative to src/
    int line;
    std::string target;
};

std::vector<Arrow> ArrowsAgainstTheRule(const fs::path& src) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Arrow> bad;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        std::smatch m;
        for (int line = 1; std::getline(in, text); ++line)
            if (std::regex_search(text, m, include) && !Allowed(LayerOf(file), LayerOf(m[1].str())))
                bad.push_back({file, line, m[1].str()});
    }
    return bad;
}

TEST(IncludeRuleTest, TheRuleItselfReadsAsWritten) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"engine/gfx/Text.cpp", "engine/scene/GameObject.h", true},
        {"engine/gfx/Text.cpp", "game/core/Globals.h", false},
        {"game/core/Globals.cpp", "engine/platform/Log.h", true},
        {"game/core/GameManager.cpp", "game/ui/MainMenu.h", false},
        {"game/core/Loading.cpp", "game/scenes/Ui.h", false},
        {"game/dungeon/Area.cpp", "game/core/Globals.h", true},
        {"game/dungeon/Area.cpp", "game/combat/Monster.h", true},
        {"game/flow/GameManager.cpp", "game/ui/MainMenu.h", true},
        {"game/ui/MainMenu.cpp", "game/scenes/Ui.h", false},
        {"game/scenes/Ui.cpp", "game/ui/MenuWindow.h", true},
        {"game/scenes/Ui.cpp", "app/Driver.h", false},
        {"app/Driver.cpp", "game/scenes/GameSession.h", true},
        {"app/App.cpp", "platform/desktop/SdlWindow.h", true},
        {"engine/platform/Http.cpp", "platform/desktop/CurlTransport.h", false},
        {"game/core/Globals.cpp", "platform/desktop/Paths.h", false},
        {"platform/desktop/SdlWindow.cpp", "engine/gfx/RenderDevice.h", true},
        {"platform/desktop/SdlWindow.cpp", "game/core/Globals.h", false},
        {"game/ui/MainMenu.cpp", "nlohmann/json.hpp", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Allowed(LayerOf(c.from), LayerOf(c.to)), c.allowed) << c.from << " -> " << c.to;
}

// Arrows known to run against the rule: core's formulas and run state read the types of the
// catalogues (equipment, artefacts, sectors, shop slots) that still live in the folders above.
// None of them is a screen. The list may only shrink: a listed arrow that is gone fails too.
const std::set<std::pair<std::string, std::string>> kKnownArrows = {
    {"game/core/Calculations.cpp", "game/combat/Artefact.h"},
    {"game/core/Calculations.cpp", "game/combat/ArtefactsManager.h"},
    {"game/core/Calculations.cpp", "game/combat/Monster.h"},
    {"game/core/Calculations.cpp", "game/combat/Player.h"},
    {"game/core/Calculations.cpp", "game/economy/EquipCharacter.h"},
    {"game/core/Calculations.cpp", "game/economy/Equipment.h"},
    {"game/core/Calculations.cpp", "game/economy/EquipmentManager.h"},
    {"game/core/Calculations.cpp", "game/economy/Treasure.h"},
    {"game/core/Calculations.cpp", "game/economy/TreasureManager.h"},
    {"game/core/Globals.cpp", "game/dungeon/Sector.h"},
    {"game/core/Globals.cpp", "game/economy/ShopSlot.h"},
    {"game/core/Helpers.cpp", "game/combat/Artefact.h"},
    {"game/core/Helpers.cpp", "game/economy/Equipment.h"},
    {"game/core/Helpers.cpp", "game/economy/EquipmentManager.h"},
};

TEST(IncludeRuleTest, EveryIncludeOfTheSourcesFollowsTheRule) {
    const fs::path src = fs::path(KORVUN_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src / "engine")) << src;
    const std::vector<Arrow> bad = ArrowsAgainstTheRule(src);
    std::set<std::pair<std::string, std::string>> seen;
    for (const Arrow& a : bad) {
        const auto key = std::make_pair(a.file, a.target);
        seen.insert(key);
        if (kKnownArrows.count(key))
            std::cout << "known: src/" << a.file << ":" << a.line << " includes " << a.target << "\n";
        else
            ADD_FAILURE() << "src/" << a.file << ":" << a.line << " includes " << a.target;
    }
    for (const auto& k : kKnownArrows)
        EXPECT_TRUE(seen.count(k)) << k.first << " no longer includes " << k.second << ": take it off the list";
    std::cout << bad.size() << " include arrows run against the folder rule\n";
}

}  // namespace
