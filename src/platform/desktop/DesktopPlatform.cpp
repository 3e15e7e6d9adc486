/*
 * Ties the engine's platform services to their desktop versions: Install fills a Platform with
 * pointers to long-lived objects and with factories for stores and saved games, then hands it
 * over.
 */
#include "platform/desktop/DesktopPlatform.h"

#include <memory>
#include <utility>

#include "engine/platform/Adverts.h"
#include "engine/platform/Platform.h"
#include "platform/desktop/CurlTransport.h"
#include "platform/desktop/DesktopAssets.h"
#include "platform/sdl/SdlPictureDecoder.h"
#include "platform/desktop/FolderSavedGames.h"
#include "platform/desktop/WebDavSavedGames.h"
#include "platform/sqlite/SqliteStore.h"
#include "platform/desktop/XdgLinkOpener.h"

namespace eng::desktop {

std::unique_ptr<SavedGames> OpenSavedGames(const SavedGamesConfig& c) {
    // Only the exact name "webdav" selects WebDAV; an empty or unknown backend falls through to a
    // folder, the default one when none is set.
    if (c.backend == "webdav") return WebDavSavedGames::Open(c);
    return std::make_unique<FolderSavedGames>(c.folder.empty() ? c.defaultFolder : c.folder);
}

void Install() {
    // Static because the Platform receives plain pointers, so these objects have to outlive this
    // call.
    static CurlTransport http;
    static XdgLinkOpener links;
    static HouseAdverts adverts;  // the game's own, offline
    static DesktopAssets assets;
    static sdl::SdlPictureDecoder pictures;
    Platform p;
    p.openStore = [](const std::string& directory) -> std::unique_ptr<StoreBackend> {
        return sqlite::SqliteStore::Open(directory);
    };
    p.http = &http;
    p.links = &links;
    p.adverts = &adverts;
    p.assets = &assets;
    p.pictures = &pictures;
    p.openSavedGames = [](const SavedGamesConfig& c) { return OpenSavedGames(c); };
    Platform::Install(std::move(p));
}

}  // namespace eng::desktop
