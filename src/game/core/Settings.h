#pragma once
#include <map>
#include <string>

namespace eng {
class DataReader;
}

namespace korvun {

// Addresses the game links to, from data/settings.json; empty when not set.
class Settings {
public:
    // Reads that file (data/settings.json); problems are logged, and what is bad stays empty.
    static void Load(const std::string& file);
    // The file is an object of strings; another value is reported (reader's report) and left out.
    // So is a setting the game does not know. A known setting with a value it cannot use (an
    // address that is not http or https, "maybe" for adverts) is reported and kept.
    static bool Read(const eng::DataReader& data, std::map<std::string, std::string>& into);
    static std::string Link(const std::string& name);
    static std::string MakerPage(const std::string& path);
    static std::string Value(const std::string& name);
    // Replaces one value after Load (a launch's own settings, such as a test's folder).
    static void Set(const std::string& name, const std::string& value) { values()[name] = value; }

private:
    static std::map<std::string, std::string>& values();
};

}  // namespace korvun
