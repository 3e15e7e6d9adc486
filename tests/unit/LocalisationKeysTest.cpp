#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every text key the code names literally: the whole argument of a Localisation::Get("...") and any
// other string literal shaped like one of the game's keys (tables such as "UI_material" that
// reach the lookup through a variable). Prefixes that the code completes ("Story_") are left out.
std::map<std::string, std::string> KeysInSources(const fs::path& src) {
    static const std::regex get(R"re(Localisation::(?:Get|Has)\(\s*"([^"]+)"\s*\))re");
    static const std::regex shaped(R"re("((?:UI|msg|message|tutorial|Hero|Area|Story|artefact_desc)_[A-Za-z0-9_]*[A-Za-z0-9])")re");
    std::map<std::string, std::string> keys;  // key -> where it is used first
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        const std::string text = ReadFile(p);
        for (const std::regex* re : {&get, &shaped})
            for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it)
                keys.emplace((*it)[1].str(), fs::relative(p, src).string());
    }
    return keys;
}

TEST(LocalisationKeysTest, EveryKeyTheCodeNamesHasAnEnglishText) {
    const fs::path data = KORVUN_SOURCE_DATA_DIR;
    const fs::path src = data.parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    const nlohmann::json en = nlohmann::json::parse(ReadFile(data / "i18n" / "en.json"), nullptr, false);
    ASSERT_TRUE(en.is_object() && en.contains("texts") && en["texts"].is_object());
    const nlohmann::json& texts = en["texts"];

    const auto keys = KeysInSources(src);
    EXPECT_GT(keys.size(), 40u);  // the scan finds the code's keys at all
    std::string missing;
    for (const auto& [key, where] : keys)
        if (!texts.contains(key) || !texts[key].is_string() || texts[key].get<std::string>().empty())
            missing += "\n  " + key + " (" + where + ")";
    EXPECT_TRUE(missing.empty()) << "keys without an English text:" << missing;
}

}  // namespace
