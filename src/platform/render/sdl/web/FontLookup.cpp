// FontLookup in the browser: the page's data bundle carries DejaVu Sans Bold and one CJK
// font (WenQuanYi Micro Hei, which also covers Latin, Greek and Cyrillic) under /fonts; every
// character DejaVu lacks is looked for in the second. The bundle is the whole choice.
#include "platform/render/sdl/FontLookup.h"

#include <filesystem>

namespace platform::render {

namespace {
constexpr const char* BUNDLED_PRIMARY = "/fonts/DejaVuSans-Bold.ttf";
constexpr const char* BUNDLED_FALLBACK = "/fonts/wqy-microhei.ttc";
}  // namespace

std::string FontLookup::PrimaryFile() {
    return std::filesystem::exists(BUNDLED_PRIMARY) ? BUNDLED_PRIMARY : std::string();
}

std::string FontLookup::FileWith(char32_t) {
    return std::filesystem::exists(BUNDLED_FALLBACK) ? BUNDLED_FALLBACK : std::string();
}

}  // namespace platform::render
