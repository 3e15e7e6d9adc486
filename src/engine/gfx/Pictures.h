#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/gfx/PixelImage.h"

namespace eng {

// Procedural pictures by name. A generator owns a prefix ("tile:", "ui:") and draws the
// named picture at the pixel size asked for; the backend caches the result.
class Pictures {
public:
    using Generator = std::function<bool(std::string_view rest, int widthPx, int heightPx, PixelImage& out)>;
    static void Register(const std::string& prefix, Generator gen);
    static void Clear();
    static bool Generate(std::string_view name, int widthPx, int heightPx, PixelImage& out);
    static bool Knows(std::string_view name);

private:
    static std::map<std::string, Generator, std::less<>>& Registry();
};

}  // namespace eng
