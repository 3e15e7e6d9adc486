#include "engine/platform/Localisation.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/platform/Log.h"

namespace eng {

struct Localisation::Data {
    std::map<std::string, std::map<std::string, std::string>> tables;  // language -> key -> text
    std::string current = "English";
    std::set<std::string> reportedMissing;
};

Localisation::Data& Localisation::data() {
    static Data d;
    return d;
}

void Localisation::Clear() { data() = Data{}; }

bool Localisation::Load(const std::string& dir) {
    std::error_code ec;
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("language") || !j["language"].is_string() ||
            !j.contains("texts") || !j["texts"].is_object()) {
            Log::Error("localisation file %s is malformed; skipped", entry.path().c_str());
            continue;
        }
        auto& table = data().tables[j["language"].get<std::string>()];
        for (auto& [k, v] : j["texts"].items())
            if (v.is_string()) table[k] = v.get<std::string>();
        any = true;
    }
    if (!any) Log::Error("no localisation data in %s", dir.c_str());
    return any;
}

bool Localisation::SetLanguage(const std::string& name) {
    if (!data().tables.count(name)) {
        Log::Warn("language %s is not available", name.c_str());
        return false;
    }
    data().current = name;
    return true;
}

const std::string& Localisation::language() { return data().current; }

std::vector<std::string> Localisation::Languages() {
    std::vector<std::string> out;
    for (const auto& [name, t] : data().tables) out.push_back(name);
    return out;
}

bool Localisation::Has(const std::string& key) {
    auto it = data().tables.find(data().current);
    return it != data().tables.end() && it->second.count(key);
}

const std::string& Localisation::Get(const std::string& key) {
    Data& d = data();
    for (const std::string& lang : {d.current, std::string("English")}) {
        auto it = d.tables.find(lang);
        if (it == d.tables.end()) continue;
        auto t = it->second.find(key);
        if (t != it->second.end()) return t->second;
    }
    if (d.reportedMissing.insert(key).second) Log::Warn("no text for key %s", key.c_str());
    return *d.reportedMissing.find(key);
}

}  // namespace eng
