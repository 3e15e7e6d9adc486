#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/gfx/PixelImage.h"
#include "engine/platform/DataReader.h"
#include "engine/scene/Math.h"

namespace eng {

// One picture drawn from a file of the art folder.
struct ArtPicture {
    enum class Kind { Bitmap, Vector };
    Kind kind = Kind::Bitmap;
    std::string source;          // the set's own name: an emoji file ("1f400") or an icon ("locked-chest")
    std::optional<Color> badge;  // vectors: a white silhouette on a round badge of this colour
    bool rim = false;            // a light glow baked behind a dark subject
    std::string fallback;        // drawn when the file is not there ("emoji:🐀")

    // Where the build puts the file, relative to the art folder.
    std::string File() const;
};

// The picture catalogue: "art:<name>" names an entry. Read from the data once; the renderer
// asks it what to decode. Without an art folder every entry draws its fallback.
class ArtCatalogue {
public:
    static constexpr std::string_view kPrefix = "art:";
    using Table = std::map<std::string, ArtPicture, std::less<>>;

    // Every problem of the file goes to its report; broken entries are left out.
    static Table Read(const DataReader& data);
    // The catalogue in use and its folder (empty: none, the fallbacks are drawn).
    static void Install(Table pictures, std::string folder);
    static void Clear() { Install({}, {}); }
    // By "art:<name>"; null for any other name or an unknown one.
    static const ArtPicture* Find(std::string_view name);
    static bool IsArtName(std::string_view name) { return name.substr(0, kPrefix.size()) == kPrefix; }
    static const std::string& Folder();
    static const Table& Pictures();

    // A light glow baked behind the subject's outline, so a dark figure reads on a dark tile.
    static void BakeRim(PixelImage& img);
    // A round badge of that colour filling w x h, with the silhouette (its alpha; drawn
    // white) centred on it. The silhouette is rendered at BadgeIconSize for that badge.
    static PixelImage Badge(const PixelImage& silhouette, int w, int h, Color colour);
    static int BadgeIconSize(int w, int h);
};

}  // namespace eng
