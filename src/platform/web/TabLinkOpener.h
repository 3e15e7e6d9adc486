#pragma once
#include "engine/platform/LinkOpener.h"

namespace eng::web {

// Opens a checked address in a new tab, without handing it this page (noopener).
class TabLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace eng::web
