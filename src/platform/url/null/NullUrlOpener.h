// NullUrlOpener: a headless run has no browser; every address is refused with one reason.
#pragma once

#include "platform/url/UrlOpener.h"

namespace platform::url {

class NullUrlOpener : public UrlOpener {
public:
    static constexpr const char* kReason = "no browser in a run without a window";
    bool OpenUrl(const std::string& url, std::string& error) override;
};

}  // namespace platform::url
