/*
 * Reads whole text files, lists the regular files of a folder and picks the first path that
 * exists, reporting a missing file or folder as nullopt.
 */
#include "engine/platform/FileAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng {

std::optional<std::string> FileAssets::ReadText(const std::string& path) {
    // Binary mode keeps the bytes as stored; text mode would turn CRLF into LF on Windows.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets only the fail bit of text, not of in, so the result is an empty
    // string rather than nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::optional<std::vector<std::string>> FileAssets::ListFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // Stepped with error codes: a folder that vanishes midway must not throw.
    fs::directory_iterator it(folder, ec), end;
    if (ec) return std::nullopt;
    for (; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code typeError;
        if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
    }
    return names;
}

std::optional<std::string> FileAssets::FirstExisting(std::initializer_list<const char*> paths,
                                                     const std::string& folder) {
    std::error_code ec;
    for (const char* name : paths) {
        const std::string path = folder.empty() ? std::string(name) : folder + "/" + name;
        if (std::filesystem::exists(path, ec)) return path;
    }
    return std::nullopt;
}

}  // namespace eng
