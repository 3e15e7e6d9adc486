#pragma once
#include <map>
#include <string>
#include <vector>

namespace eng {

class DataReader;

// Texts by key, per language, from <data>/i18n/<code>.json files of the form
// {"language": "English", "texts": {"KEY": "text", ...}}.
class Localisation {
public:
    static bool Load(const std::string& i18nDirectory);
    static bool SetLanguage(const std::string& languageName);
    // Reads that language's file from the folder Load read (<name>.json, or the file whose
    // "language" is the name) and makes it current. A missing or malformed file is logged and
    // the current language stays.
    static bool LoadLanguage(const std::string& languageName);
    static const std::string& directory();
    static const std::string& language();
    static std::vector<std::string> Languages();
    // The text of a key in the current language, else English, else the key itself.
    static const std::string& Get(const std::string& key);
    static bool Has(const std::string& key);
    static void Clear();
    // One language file: {"language": name, "texts": {key: text}}. Problems go to the reader's
    // report; true when it has none.
    static bool ReadLanguage(const DataReader& data, std::string& name, std::map<std::string, std::string>& texts);

private:
    struct Data;
    static Data& data();
};

}  // namespace eng
