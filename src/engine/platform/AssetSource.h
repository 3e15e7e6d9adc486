#pragma once
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The game's read-only files and the system's fonts.
class AssetSource {
public:
    enum class Font { Text, Bold, Emoji };

    virtual ~AssetSource() = default;
    // A whole data file as text, or nothing when it cannot be read.
    virtual std::optional<std::string> ReadText(const std::string& path) = 0;
    // The names of the plain files in a data folder, or nothing when it cannot be listed.
    virtual std::optional<std::vector<std::string>> ListFiles(const std::string& folder) = 0;
    // A picture file's bytes (PNG), or nothing.
    virtual std::optional<std::string> ReadBytes(const std::string& path) { return ReadText(path); }
    // The font file for a role, or nothing when the machine has none.
    virtual std::optional<std::string> FindFont(Font font) = 0;
};

}  // namespace eng
