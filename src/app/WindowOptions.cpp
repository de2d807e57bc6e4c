// WindowOptions: the window's look and size words, shared by the whole game and `play`.
#include "app/WindowOptions.h"

#include <charconv>

#include "platform/storage/ShippedFiles.h"

namespace spectrail::app {

platform::render::RenderOptions WindowOptions::ForGame(bool fullscreen) {
    platform::render::RenderOptions window;
    window.window = true;
    window.fullscreen = fullscreen;
    window.title = "Spectrail";
    window.iconPath = platform::storage::ShippedFiles::Find("desktop/spectrail.svg").value_or("");
    return window;
}

bool WindowOptions::ParseSize(const std::string& text, platform::render::RenderOptions& window) {
    const size_t x = text.find('x');
    // Without an x, npos would be used as an offset into the text below.
    if (x == std::string::npos) return false;
    int w = 0;
    int h = 0;
    const char* end = text.data() + text.size();
    auto a = std::from_chars(text.data(), text.data() + x, w);
    auto b = std::from_chars(text.data() + x + 1, end, h);
    // Both numbers must fill their side: "1280x720" passes, "1280x720p" stops before end, and
    // "x720" has no first number to read.
    if (a.ec != std::errc() || a.ptr != text.data() + x || b.ec != std::errc() || b.ptr != end) return false;
    // from_chars accepts a minus sign, so "-640x480" gets this far and is refused by the lower
    // bound.
    if (w < MIN_SIDE || h < MIN_SIDE || w > MAX_SIDE || h > MAX_SIDE) return false;
    window.width = w;
    window.height = h;
    return true;
}

}  // namespace spectrail::app
