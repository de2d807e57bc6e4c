// SdlUrlOpener in the browser: the page opens the address in a new tab (AppPage.openUrl).
// Files that ship with the app live in the page's bundle in its one folder under /share/ and
// beside the page on the server, so their file addresses become addresses relative to the page.
#include "platform/url/sdl/SdlUrlOpener.h"

#include <emscripten.h>

#include <string>
#include <string_view>

namespace platform::url {

namespace {

constexpr std::string_view SHIPPED = "file:///share/";

// clang-format off
EM_JS(int, app_page_open_url, (const char* url), {
    var address = UTF8ToString(url);
    if (typeof AppPage !== 'undefined' && AppPage.openUrl) {
        AppPage.openUrl(address);
        return 1;
    }
    return window.open(address, '_blank', 'noopener') ? 1 : 0;
});
// clang-format on

}  // namespace

bool SdlUrlOpener::OpenUrl(const std::string& url, std::string& error) {
    std::string address = url;
    // file:///share/FOLDER/help/index.html is help/index.html beside the page.
    if (address.rfind(SHIPPED, 0) == 0) {
        const size_t folderEnd = address.find('/', SHIPPED.size());
        if (folderEnd != std::string::npos) address = address.substr(folderEnd + 1);
    }
    if (app_page_open_url(address.c_str())) return true;
    error = "the browser did not open a new tab";
    return false;
}

}  // namespace platform::url
