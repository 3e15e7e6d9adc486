#pragma once
#include <string>
#include <utility>

#include "engine/platform/LinkOpener.h"

namespace eng::desktop {

// Hands a checked address to xdg-open (or another program taking the address as its one
// argument) and reaps the child once it exits, so no finished opener lingers as a zombie.
class XdgLinkOpener final : public LinkOpener {
public:
    explicit XdgLinkOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(const std::string& url) override;

private:
    std::string program_;
};

}  // namespace eng::desktop
