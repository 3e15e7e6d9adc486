#include "platform/desktop/DesktopPlatform.h"

#include <memory>
#include <utility>

#include "engine/platform/Adverts.h"
#include "engine/platform/Platform.h"
#include "platform/desktop/CurlTransport.h"
#include "platform/desktop/DesktopAssets.h"
#include "platform/sdl/SdlPictureDecoder.h"
#include "platform/sqlite/SqliteStore.h"
#include "platform/desktop/XdgLinkOpener.h"

namespace eng::desktop {

void Install() {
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
    // No saved-games service on the desktop yet.
    Platform::Install(std::move(p));
}

}  // namespace eng::desktop
