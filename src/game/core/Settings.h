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
    // Reads settings.json of that data folder; problems are logged and links stay empty.
    static void Load(const std::string& dataDir);
    // The file is an object of strings; another value is reported (reader's report) and left out.
    static bool Read(const eng::DataReader& data, std::map<std::string, std::string>& into);
    static std::string Link(const std::string& name);
    static std::string MakerPage(const std::string& path);
    static std::string Value(const std::string& name);

private:
    static std::map<std::string, std::string>& values();
};

}  // namespace korvun
