// FontLookup: where the label fonts are, as the host knows it: fontconfig on the desktop
// (native/), the fonts bundled with the page on the web (web/). FontChain asks it for the
// primary font once and for a font with a missing character once per character.
// Leaves out opening fonts: FontChain does that through SDL2_ttf.
#pragma once

#include <string>

namespace platform::render {

class FontLookup {
public:
    // The file of DejaVu Sans Bold; empty when the host has none.
    static std::string PrimaryFile();
    // A scalable font that has `codepoint`; empty when none is known.
    static std::string FileWith(char32_t codepoint);
};

}  // namespace platform::render
