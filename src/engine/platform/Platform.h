#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class AdvertService;
class AssetSource;
class HttpTransport;
class LinkOpener;
class PictureDecoder;
class SavedGames;
struct SavedGamesConfig;
class StoreBackend;

// Everything the engine needs from the machine besides drawing, sound and events (which the
// app hands over as RenderDevice, AudioDevice and EventSource). A platform library fills this
// in at start. A service left empty acts as a machine without it: the store keeps its values in
// memory, web requests fail, links do not open, no data file reads and no saved games exist.
struct Platform {
    // Opens the store back end for a directory; it logs and mends what it finds there.
    std::function<std::unique_ptr<StoreBackend>(const std::string& directory)> openStore;
    HttpTransport* http = nullptr;
    LinkOpener* links = nullptr;
    AssetSource* assets = nullptr;
    // Opens the saved-games service the settings name; none (or a null result): no cloud backup.
    std::function<std::unique_ptr<SavedGames>(const SavedGamesConfig& config)> openSavedGames;
    AdvertService* adverts = nullptr;  // rewarded videos; none: no advert is ever ready
    PictureDecoder* pictures = nullptr;  // downloaded PNGs; none: such pictures never show

    static Platform& Current();
    // Replaces the services; the platform keeps owning the objects.
    static void Install(Platform platform);
};

// Reads game data through the installed asset source.
class Assets {
public:
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::vector<std::string>> ListFiles(const std::string& folder);
};

}  // namespace eng
