#include "engine/gfx/Pictures.h"

namespace eng {

std::map<std::string, Pictures::Generator, std::less<>>& Pictures::Registry() {
    static std::map<std::string, Generator, std::less<>> registry;
    return registry;
}

void Pictures::Register(const std::string& prefix, Generator gen) { Registry()[prefix] = std::move(gen); }

void Pictures::Clear() { Registry().clear(); }

bool Pictures::Knows(std::string_view name) {
    for (const auto& [prefix, gen] : Registry())
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

bool Pictures::Generate(std::string_view name, int w, int h, PixelImage& out) {
    for (const auto& [prefix, gen] : Registry())
        if (name.substr(0, prefix.size()) == prefix) {
            out = PixelImage(w, h);
            return gen(name.substr(prefix.size()), w, h, out);
        }
    return false;
}

}  // namespace eng
