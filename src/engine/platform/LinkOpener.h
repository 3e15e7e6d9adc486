#pragma once
#include <string>

namespace eng {

// Shows a web address in the system's browser. UrlOpener checks the address before it gets here.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace eng
