// SdlUrlOpener: opens an address through SDL, which starts the desktop's opener (xdg-open on
// Linux) and returns without waiting for the browser. A machine without one reports an error.
#pragma once

#include "platform/url/UrlOpener.h"

namespace platform::url {

class SdlUrlOpener : public UrlOpener {
public:
    bool OpenUrl(const std::string& url, std::string& error) override;
};

}  // namespace platform::url
