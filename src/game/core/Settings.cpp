#include "game/core/Settings.h"

#include "engine/platform/DataReader.h"

namespace korvun {

std::map<std::string, std::string>& Settings::values() {
    static std::map<std::string, std::string> v;
    return v;
}

void Settings::Load(const std::string& file) {
    eng::DataReport report;
    values().clear();
    Read(eng::DataReader::OpenPath(file, report), values());
    report.Log();
}

bool Settings::Read(const eng::DataReader& data, std::map<std::string, std::string>& into) {
    const eng::DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    const size_t before = root.problemCount();
    for (const std::string& key : root.Keys()) {
        const eng::DataNode value = root[key];
        if (value.isString())
            into[key] = value.String("");
        else
            value.Problem("expected a string (an address, or \"\" for none)");
    }
    return root.problemCount() == before;
}

std::string Settings::Value(const std::string& name) {
    auto it = values().find(name);
    return it == values().end() ? std::string() : it->second;
}

std::string Settings::Link(const std::string& name) { return Value("link." + name); }

std::string Settings::MakerPage(const std::string& path) {
    std::string site = Value("makerWebsite");
    if (site.empty()) return {};
    if (site.back() != '/') site += '/';
    return site + path;
}

}  // namespace korvun
