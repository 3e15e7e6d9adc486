/*
 * Keeps the texts of the loaded languages in one static Data and looks them up by key. Load
 * remembers the folder and merges its files into the tables; LoadLanguage reads from that same
 * folder, so Load has to come first. SetLanguage only switches between tables already held. Get
 * hands out references into Data, which end with Clear or when LoadLanguage replaces that
 * language's table.
 */
#include "engine/platform/Localisation.h"

#include <algorithm>
#include <set>

#include "engine/platform/DataReader.h"
#include "engine/platform/Log.h"

namespace eng {

struct Localisation::Data {
    std::map<std::string, std::map<std::string, std::string>> tables;  // language -> key -> text
    // Load does not change this, so in a folder without English texts Get finds nothing until
    // SetLanguage or LoadLanguage picks a language.
    std::string current = "English";
    std::string directory;
    // Keys Get has already warned about. Get also returns references to these entries, so they
    // must stay until Clear.
    std::set<std::string> reportedMissing;
};

Localisation::Data& Localisation::data() {
    static Data d;
    return d;
}

void Localisation::Clear() { data() = Data{}; }

bool Localisation::ReadLanguage(const DataReader& data, std::string& name, std::map<std::string, std::string>& texts) {
    const DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    // The result compares counts, so problems counted before this point do not make it false.
    const size_t before = root.problemCount();
    root.OnlyKeys({"language", "texts"});
    const auto language = root["language"].RequiredString();
    if (root["texts"].ExpectObject())
        for (const std::string& key : root["texts"].Keys()) {
            const DataNode text = root["texts"][key];
            if (text.isString())
                texts[key] = text.String("");
            else
                text.Problem("expected a string");
        }
    // Filled in even when single texts were bad, which lets ReadLanguageFile take a non-empty name
    // as the sign of a usable file.
    if (language && root["texts"].isObject()) name = *language;
    return root.problemCount() == before;
}

namespace {

// One language file of the folder; its problems are logged, and a bad text is left out. False
// when it is no language file at all.
bool ReadLanguageFile(const std::string& dir, const std::string& file, std::string& name,
                      std::map<std::string, std::string>& texts) {
    DataReport report;
    // ReadLanguage leaves name alone when it fails, so an old value would look like success.
    name.clear();
    Localisation::ReadLanguage(DataReader::Open(dir, file, report), name, texts);
    report.Log();
    return !name.empty();
}

}  // namespace

bool Localisation::Load(const std::string& dir) {
    bool any = false;
    bool readable = true;
    // Set before any file is read, so LoadLanguage has its folder even when this returns false.
    data().directory = dir;
    for (const std::string& file : ListDataFiles(dir, ".json", readable)) {
        std::string name;
        std::map<std::string, std::string> texts;
        if (!ReadLanguageFile(dir, file, name, texts)) {
            Log::Error("localisation file %s/%s is malformed; skipped", dir.c_str(), file.c_str());
            continue;
        }
        auto& table = data().tables[name];
        // Two files may name the same language: their keys are merged, and for a shared key the
        // file read later wins.
        for (auto& [k, v] : texts) table[k] = std::move(v);
        any = true;
    }
    if (!any) Log::Error("no localisation data in %s", dir.c_str());
    return any;
}

const std::string& Localisation::directory() { return data().directory; }

bool Localisation::LoadLanguage(const std::string& name) {
    Data& d = data();
    std::string found;
    std::map<std::string, std::string> texts;
    bool readable = true;
    const std::vector<std::string> files = ListDataFiles(d.directory, ".json", readable);
    if (std::find(files.begin(), files.end(), name + ".json") != files.end()) {
        // The language named inside the file decides: LoadLanguage("en") reads en.json, and if
        // that says "English", current becomes "English". A malformed match ends the attempt
        // without trying the other files.
        if (!ReadLanguageFile(d.directory, name + ".json", found, texts)) {
            Log::Error("localisation file %s/%s.json is malformed; the language stays %s", d.directory.c_str(),
                       name.c_str(), d.current.c_str());
            return false;
        }
    } else {
        // The files are named by code (en.json); the name inside says which language it is.
        for (const std::string& file : files) {
            std::string n;
            std::map<std::string, std::string> t;
            if (ReadLanguageFile(d.directory, file, n, t) && n == name) {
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
    // Replaces the whole table, where Load merges, so keys missing from the file are gone
    // afterwards.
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

// Looks in the current language only; Get may still find an English text when this is false.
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
    // insert reports whether the key is new, so a missing key is logged once. The set's own copy
    // is returned because the caller's key may be a temporary.
    if (d.reportedMissing.insert(key).second) Log::Warn("no text for key %s", key.c_str());
    return *d.reportedMissing.find(key);
}

}  // namespace eng
