#pragma once
#include "engine/platform/LinkOpener.h"

namespace eng::desktop {

// Hands a checked address to xdg-open.
class XdgLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace eng::desktop
