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
    std::string directory;
    std::set<std::string> reportedMissing;
};

Localisation::Data& Localisation::data() {
    static Data d;
    return d;
}

void Localisation::Clear() { data() = Data{}; }

namespace {

// One language file: its language name and texts, or false when it is not a language file.
bool ReadLanguageFile(const std::filesystem::path& file, std::string& name, std::map<std::string, std::string>& texts) {
    std::ifstream in(file);
    if (!in) return false;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("language") || !j["language"].is_string() ||
        !j.contains("texts") || !j["texts"].is_object())
        return false;
    name = j["language"].get<std::string>();
    const nlohmann::json& all = j["texts"];
    for (auto& [k, v] : all.items())
        if (v.is_string()) texts[k] = v.get<std::string>();
    return true;
}

}  // namespace

bool Localisation::Load(const std::string& dir) {
    std::error_code ec;
    bool any = false;
    data().directory = dir;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string name;
        std::map<std::string, std::string> texts;
        if (!ReadLanguageFile(entry.path(), name, texts)) {
            Log::Error("localisation file %s is malformed; skipped", entry.path().c_str());
            continue;
        }
        auto& table = data().tables[name];
        for (auto& [k, v] : texts) table[k] = std::move(v);
        any = true;
    }
    if (!any) Log::Error("no localisation data in %s", dir.c_str());
    return any;
}

const std::string& Localisation::directory() { return data().directory; }

bool Localisation::LoadLanguage(const std::string& name) {
    namespace fs = std::filesystem;
    Data& d = data();
    std::string found;
    std::map<std::string, std::string> texts;
    fs::path file = fs::path(d.directory) / (name + ".json");
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) {
        if (!ReadLanguageFile(file, found, texts)) {
            Log::Error("localisation file %s is malformed; the language stays %s", file.c_str(), d.current.c_str());
            return false;
        }
    } else {
        // The files are named by code (en.json); the name inside says which language it is.
        for (const auto& entry : fs::directory_iterator(d.directory, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::string n;
            std::map<std::string, std::string> t;
            if (ReadLanguageFile(entry.path(), n, t) && n == name) {
                found = n;
                texts = std::move(t);
                break;
            }
        }
        if (found.empty()) {
            Log::Error("no localisation file for %s in %s; the language stays %s", name.c_str(), d.directory.c_str(),
                       d.current.c_str());
            return false;
        }
    }
    d.tables[found] = std::move(texts);
    d.current = found;
    return true;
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
