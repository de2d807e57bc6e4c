// SdlUrlOpener in the browser: the page opens the address in a new tab (SpectrailPage.openUrl).
// Files that ship with the game live in the page's bundle at /share/spectrail/ and beside the
// page on the server, so their file addresses become addresses relative to the page.
#include "platform/url/sdl/SdlUrlOpener.h"

#include <emscripten.h>

namespace platform::url {

namespace {

constexpr const char* SHIPPED = "file:///share/spectrail/";

// clang-format off
EM_JS(int, spectrail_page_open_url, (const char* url), {
    var address = UTF8ToString(url);
    if (typeof SpectrailPage !== 'undefined' && SpectrailPage.openUrl) {
        SpectrailPage.openUrl(address);
        return 1;
    }
    return window.open(address, '_blank', 'noopener') ? 1 : 0;
});
// clang-format on

}  // namespace

bool SdlUrlOpener::OpenUrl(const std::string& url, std::string& error) {
    std::string address = url;
    if (address.rfind(SHIPPED, 0) == 0) address = address.substr(std::char_traits<char>::length(SHIPPED));
    if (spectrail_page_open_url(address.c_str())) return true;
    error = "the browser did not open a new tab";
    return false;
}

}  // namespace platform::url
