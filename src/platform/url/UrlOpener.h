// UrlOpener: hands an address to the desktop's browser (or, for a file URL, the program that
// shows that file). An engine service: the host provides one, a test provides its own to see
// what would be opened. Open picks the backend and never fails: the system's opener with a
// window, none in a headless run.
#pragma once

#include <memory>
#include <string>

namespace platform::url {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False with the reason in `error` when the address could not be handed over.
    virtual bool OpenUrl(const std::string& url, std::string& error) = 0;

    static std::unique_ptr<UrlOpener> Open(bool withWindow);
};

}  // namespace platform::url
