/*
 * Turns a data file into a table of named pictures, keeps one table and its art folder for the
 * whole program, and paints glows and badges into pixel images. Read only builds a table and hands
 * it back: Find, Folder and Pictures see nothing of it until Install puts it into the shared
 * state. BakeRim, BadgeIconSize and Badge touch none of that state and work only on the pixels and
 * sizes passed in.
 */
#include "engine/gfx/ArtCatalogue.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace eng {

namespace {
struct State {
    ArtCatalogue::Table pictures;
    std::string folder;
};
// Built at the first call, so its use does not depend on the order in which source files
// initialise their statics.
State& Current() {
    static State state;
    return state;
}

// Writes out only when all six digits are valid. Each digit multiplies the value so far by 16:
// "3b" gives 3, then 3 * 16 + 11 = 59.
bool HexColor(const std::string& s, Color& out) {
    if (s.size() != 7 || s[0] != '#') return false;
    uint32_t v = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = s[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<uint32_t>(d);
    }
    out = Color::Hex(v);
    return true;
}

// A file name of the sets: lower-case letters, digits and dashes only, so no entry reaches
// outside the art folder.
bool PlainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}
}  // namespace

std::string ArtPicture::File() const {
    return kind == Kind::Bitmap ? "fluent/" + source + ".webp" : "icons/" + source + ".svg";
}

ArtCatalogue::Table ArtCatalogue::Read(const DataReader& data) {
    Table table;
    if (!data.parsed()) return table;
    const DataNode root = data.root();
    if (!root.ExpectObject()) return table;
    root.OnlyKeys({"badges", "pictures"});
    // Filled before the pictures are read, because icons look their badge up here by name. A badge
    // with a bad colour is not added, so an icon naming it is reported and left out too.
    std::map<std::string, Color> badges;
    const DataNode badgeNode = root["badges"];
    if (badgeNode.ExpectObject(false))
        for (const std::string& key : badgeNode.Keys()) {
            Color c;
            if (HexColor(badgeNode[key].String(""), c))
                badges[key] = c;
            else
                badgeNode[key].Problem("expected a colour such as \"#3b78d8\"");
        }
    const DataNode pictures = root["pictures"];
    if (!pictures.ExpectObject()) return table;
    for (const std::string& name : pictures.Keys()) {
        const DataNode e = pictures[name];
        if (!e.ExpectObject()) continue;
        e.OnlyKeys({"fluent", "icon", "badge", "rim", "fallback"});
        // Compared with the count at the end of the loop: an entry can gather several problems in
        // one run and is then dropped whole. Whatever OnlyKeys reports comes before this count and
        // so does not drop the entry.
        const size_t before = e.problemCount();
        ArtPicture p;
        const bool bitmap = e["fluent"].present(), vector = e["icon"].present();
        // Equal flags mean both sources or neither, so one comparison catches both mistakes.
        if (bitmap == vector) {
            e.Problem("needs exactly one source: \"fluent\" (an emoji file) or \"icon\" (a game icon)");
            continue;
        }
        p.kind = bitmap ? ArtPicture::Kind::Bitmap : ArtPicture::Kind::Vector;
        const DataNode source = e[bitmap ? "fluent" : "icon"];
        p.source = source.String("");
        if (!PlainName(p.source)) source.Problem("expected a file name of lower-case letters, digits and dashes");
        if (vector) {
            const std::string badge = e["badge"].RequiredString().value_or("");
            if (auto it = badges.find(badge); it != badges.end())
                p.badge = it->second;
            else if (!badge.empty())
                e["badge"].Problem("no badge named \"" + badge + "\" in badges");
        } else if (e["badge"].present()) {
            e["badge"].Problem("only icons stand on badges");
        }
        p.rim = e["rim"].Bool(false);
        p.fallback = e["fallback"].RequiredString().value_or("");
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        if (!p.fallback.empty() && p.fallback.rfind("emoji:", 0) != 0)
            e["fallback"].Problem("expected an emoji picture such as \"emoji:🐀\"");
        else if (p.fallback.find("\u200d") != std::string::npos)
            e["fallback"].Problem("the emoji font has no joined emoji (ZWJ sequences)");
        if (e.problemCount() == before) table.emplace(name, std::move(p));
    }
    return table;
}

// Replaces table and folder together and destroys the old entries, so a pointer from an earlier
// Find must not be used after this.
void ArtCatalogue::Install(Table pictures, std::string folder) {
    Current().pictures = std::move(pictures);
    Current().folder = std::move(folder);
}

// "art:rat" is looked up as "rat". The table's std::less<> compares a string_view directly, so no
// temporary string is built.
const ArtPicture* ArtCatalogue::Find(std::string_view name) {
    if (!IsArtName(name)) return nullptr;
    const Table& t = Current().pictures;
    auto it = t.find(name.substr(kPrefix.size()));
    return it == t.end() ? nullptr : &it->second;
}

void ArtCatalogue::BakeRim(PixelImage& img) {
    const int w = img.width, h = img.height;
    if (w == 0 || h == 0) return;
    // The alpha spread by a box blur twice over (close to a gaussian), scaled up so the halo is
    // solid near the outline and fades outwards.
    const int r = std::max(2, std::min(w, h) / 24);
    std::vector<float> a(static_cast<size_t>(w) * h), t(a.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(img.pixels[i] >> 24) / 255.0f;
    // Keeps a running sum of 2r + 1 samples along each line, so the cost per pixel does not grow
    // with r. Samples beyond the picture count as zero while the divisor stays the same, so the
    // halo weakens towards the borders. src and dst must be different buffers, because samples
    // behind the one just written are still read.
    auto blur = [&](std::vector<float>& src, std::vector<float>& dst, bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> float& {
                return horizontal ? src[static_cast<size_t>(l) * w + i] : src[static_cast<size_t>(i) * w + l];
            };
            float sum = 0;
            for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0.0f;
            for (int i = 0; i < n; ++i) {
                (horizontal ? dst[static_cast<size_t>(l) * w + i] : dst[static_cast<size_t>(i) * w + l]) =
                    sum / (2 * r + 1);
                // Slides the window one step: with r = 2 and i = 5 it covers 3 to 7, so 3 leaves
                // and 8 enters for i = 6.
                const int out = i - r, in = i + r + 1;
                if (out >= 0) sum -= at(out);
                if (in < n) sum += at(in);
            }
        }
    };
    // Rows go from a to t and columns from t back to a, so the result is in a, where the loop
    // below reads it.
    for (int pass = 0; pass < 2; ++pass) {
        blur(a, t, true);
        blur(t, a, false);
    }
    const Color glow{0.96f, 0.93f, 0.82f, 1.0f};
    for (size_t i = 0; i < a.size(); ++i) {
        // A blurred alpha of 0.1 gives a glow of 0.255; from one third upwards it stays at 0.85.
        const float g = std::min(1.0f, a[i] * 3.0f) * 0.85f;
        const Color c = PixelImage::Unpack(img.pixels[i]);
        // The subject over its glow.
        const float outA = c.a + g * (1 - c.a);
        // Skips pixels with neither subject nor glow, which would divide by zero below.
        if (outA <= 0) continue;
        const Color o{(c.r * c.a + glow.r * g * (1 - c.a)) / outA, (c.g * c.a + glow.g * g * (1 - c.a)) / outA,
                      (c.b * c.a + glow.b * g * (1 - c.a)) / outA, outA};
        img.pixels[i] = PixelImage::Pack(o);
    }
}

// A 100 x 80 badge gives 80 * 0.62 = 49.6, so 50. The minimum of 1 keeps a tiny badge from asking
// for an empty icon.
int ArtCatalogue::BadgeIconSize(int w, int h) { return std::max(1, static_cast<int>(std::lround(std::min(w, h) * 0.62f))); }

PixelImage ArtCatalogue::Badge(const PixelImage& silhouette, int w, int h, Color colour) {
    PixelImage img(w, h);
    const float d = static_cast<float>(std::min(w, h)), cx = w * 0.5f, cy = h * 0.5f, r = d * 0.5f;
    // The dark disc shows around the coloured one as a ring this wide: 5 pixels on a 100 pixel
    // badge, and never less than 1.
    const float edge = std::max(1.0f, d * 0.05f);
    const Color dark{colour.r * 0.45f, colour.g * 0.45f, colour.b * 0.45f, 1};
    img.FillCircle(cx, cy, r, dark);
    img.FillCircle(cx, cy, r - edge, colour);
    // A soft light from above.
    img.FillEllipse(cx, cy - r * 0.38f, r * 0.62f, r * 0.36f, Color{1, 1, 1, 0.16f});
    // Rounded to whole pixels, because the silhouette is copied pixel for pixel and not scaled
    // here.
    const int ox = static_cast<int>(std::lround(cx - silhouette.width * 0.5f));
    const int oy = static_cast<int>(std::lround(cy - silhouette.height * 0.5f));
    const int shadow = std::max(1, static_cast<int>(std::lround(d * 0.03f)));
    // The whole shadow goes down before any white; in a single pass the shadow of one pixel would
    // darken white pixels already drawn.
    for (int pass = 0; pass < 2; ++pass) {
        const Color c = pass == 0 ? Color{0, 0, 0, 0.4f} : Color{1, 1, 1, 1};
        const int off = pass == 0 ? shadow : 0;
        for (int y = 0; y < silhouette.height; ++y)
            for (int x = 0; x < silhouette.width; ++x) {
                const float cov = static_cast<float>(silhouette.pixels[static_cast<size_t>(y) * silhouette.width + x] >> 24) / 255.0f;
                if (cov > 0) img.Blend(ox + x + off, oy + y + off, c, cov);
            }
    }
    return img;
}

const std::string& ArtCatalogue::Folder() { return Current().folder; }
const ArtCatalogue::Table& ArtCatalogue::Pictures() { return Current().pictures; }

}  // namespace eng
