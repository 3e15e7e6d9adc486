/*
 * Builds the browser's set of services and installs it as the current platform; the store is
 * opened on demand, while the other services exist once.
 */
#include "platform/web/WebPlatform.h"

#include <memory>
#include <utility>

#include "engine/platform/Adverts.h"
#include "engine/platform/Platform.h"
#include "platform/web/FetchTransport.h"
#include "platform/web/TabLinkOpener.h"
#include "platform/sdl/SdlPictureDecoder.h"
#include "platform/web/WebAssets.h"
#include "platform/web/WebStore.h"

namespace eng::web {

void Install() {
    // Static because the platform gets plain pointers to these, which must stay valid after this
    // function returns.
    static FetchTransport http;
    static TabLinkOpener links;
    static HouseAdverts adverts;  // the game's own, offline
    static WebAssets assets;
    static sdl::SdlPictureDecoder pictures;
    Platform p;
    p.openStore = [](const std::string& directory) { return WebStore::Open(directory); };
    p.http = &http;
    p.links = &links;
    p.adverts = &adverts;
    p.assets = &assets;
    p.pictures = &pictures;
    // No saved-games service in the browser yet.
    Platform::Install(std::move(p));
}

}  // namespace eng::web
