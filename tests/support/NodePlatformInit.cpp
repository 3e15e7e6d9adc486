// The game tests' platform when they run as wasm under node: the shared SDL2 pieces (headless,
// so SDL's software renderer on an offscreen surface), the SQLite store on the machine's own
// file system, fonts from files, and in-memory web requests and links in place of libcurl and
// xdg-open. The tests pass their own data and store folders; the defaults below are for the App.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/App.h"
#include "engine/platform/Adverts.h"
#include "engine/platform/FileAssets.h"
#include "engine/platform/Platform.h"
#include "platform/desktop/FolderSavedGames.h"
#include "platform/null/NullPlatform.h"
#include "platform/sdl/SdlPictureDecoder.h"
#include "platform/sqlite/SqliteStore.h"

namespace {

// The web build's cut fonts, else Debian's, as the desktop finds them.
class NodeAssets final : public eng::FileAssets {
public:
    std::optional<std::string> FindFont(Font font) override {
        switch (font) {
            case Font::Text:
                return Either(FirstExisting({"DejaVuSans.ttf"}, KORVUN_TEST_FONT_DIR),
                              FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
            case Font::Bold:
                return Either(FirstExisting({"DejaVuSans-Bold.ttf"}, KORVUN_TEST_FONT_DIR),
                              FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}));
            case Font::Emoji:
                return Either(FirstExisting({"NotoColorEmoji.ttf"}, KORVUN_TEST_FONT_DIR),
                              FirstExisting({"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"}));
        }
        return std::nullopt;
    }

private:
    static std::optional<std::string> Either(std::optional<std::string> a, std::optional<std::string> b) {
        return a ? a : b;
    }
};

void Install() {
    static eng::null::FakeTransport http;
    static eng::null::RecordingLinks links;
    static NodeAssets assets;
    static eng::HouseAdverts adverts;
    static eng::sdl::SdlPictureDecoder pictures;
    eng::Platform p;
    // emscripten's file system maps no shared memory for WAL's index: a rollback journal.
    p.openStore = [](const std::string& directory) -> std::unique_ptr<eng::StoreBackend> {
        return eng::sqlite::SqliteStore::Open(directory, eng::sqlite::SqliteStore::Journal::Delete);
    };
    p.http = &http;
    p.links = &links;
    p.adverts = &adverts;
    p.assets = &assets;
    p.pictures = &pictures;
    // The desktop's folder of saved games works on node's file system as well.
    p.openSavedGames = [](const eng::SavedGamesConfig& c) -> std::unique_ptr<eng::SavedGames> {
        return std::make_unique<eng::desktop::FolderSavedGames>(c.folder.empty() ? c.defaultFolder : c.folder);
    };
    eng::Platform::Install(std::move(p));
}

// Before any test runs.
const bool installed = (Install(), true);

}  // namespace

namespace korvun {

std::string App::DefaultStoreDir() { return "/tmp/korvun-node-tests"; }
std::string App::DefaultDataDir() { return KORVUN_SOURCE_DATA_DIR; }

}  // namespace korvun
