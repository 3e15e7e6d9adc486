#pragma once
#include <map>
#include <string>

namespace korvun {

// Addresses the game links to, from data/settings.json; empty when not set.
class Settings {
public:
    static void Load(const std::string& file);
    static std::string Link(const std::string& name);
    static std::string MakerPage(const std::string& path);
    static std::string Value(const std::string& name);

private:
    static std::map<std::string, std::string>& values();
};

}  // namespace korvun
