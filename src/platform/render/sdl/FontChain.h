// FontChain: the fonts a label is set in. DejaVu Sans Bold first (found by the host's
// FontLookup: fontconfig, or the page's bundle); for a character it lacks (CJK, Arabic, ... in
// a song's name) FontLookup names a font that has it, remembered per character. Fonts are
// opened once per file and pixel size. Uses SDL2_ttf; no shaping beyond what SDL2_ttf does.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace platform::render {

class FontChain {
public:
    FontChain();
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    bool Ok() const { return !primary_.empty(); }
    // The font to draw this character with at this pixel size (the primary one when no font
    // has it, which then shows its missing-glyph box).
    TTF_Font* FontFor(char32_t codepoint, int pixelSize);
    TTF_Font* Primary(int pixelSize) { return Open(primary_, pixelSize); }
    // The files consulted so far, the primary one first.
    std::vector<std::string> Files() const;

private:
    TTF_Font* Open(const std::string& path, int pixelSize);
    const std::string& FileFor(char32_t codepoint);

    std::string primary_;
    std::map<std::pair<std::string, int>, TTF_Font*> open_;
    std::unordered_map<char32_t, std::string> fallback_;
};

}  // namespace platform::render
