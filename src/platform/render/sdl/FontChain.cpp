/*
 * Picks a font for each character and keeps what it opens. FontFor tries the primary file first
 * and, for a glyph it lacks, goes through FileFor to a file name and through Open to a font. Both
 * steps remember their answers, failures included, so a repeated character costs only map lookups.
 */
#include "platform/render/sdl/FontChain.h"

#include <SDL2/SDL_ttf.h>

#include <set>

#include "platform/engine/Log.h"
#include "platform/render/sdl/FontLookup.h"

namespace platform::render {

FontChain::FontChain() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        // Leaving here keeps primary_ empty, so Ok() answers false and Open returns null for it.
        Log::Write(std::string("Fonts unavailable: ") + TTF_GetError());
        return;
    }
    primary_ = FontLookup::PrimaryFile();
    if (primary_.empty()) Log::Write("No font found (fonts-dejavu-core): labels are not drawn");
}

FontChain::~FontChain() {
    // Fonts close before TTF_Quit, since closing one needs the library still running.
    for (auto& [key, font] : open_) {
        if (font) TTF_CloseFont(font);
    }
    open_.clear();
    if (TTF_WasInit()) TTF_Quit();
}

TTF_Font* FontChain::Open(const std::string& path, int pixelSize) {
    if (path.empty()) return nullptr;
    auto key = std::make_pair(path, pixelSize);
    auto it = open_.find(key);
    if (it != open_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) Log::Write("Font " + path + " did not open: " + TTF_GetError());
    // A null is stored too, so a file that fails is tried and logged once per size.
    open_[key] = font;
    return font;
}

const std::string& FontChain::FileFor(char32_t codepoint) {
    auto it = fallback_.find(codepoint);
    if (it != fallback_.end()) return it->second;
    return fallback_[codepoint] = FontLookup::FileWith(codepoint);
}

TTF_Font* FontChain::FontFor(char32_t codepoint, int pixelSize) {
    TTF_Font* primary = Primary(pixelSize);
    // Codepoints below 0x250 take the primary font without a glyph test: U+00E9 returns at once,
    // U+4E2D is tested.
    if (!primary || codepoint < 0x250 || TTF_GlyphIsProvided32(primary, codepoint)) return primary;
    const std::string& file = FileFor(codepoint);
    TTF_Font* other = file.empty() || file == primary_ ? nullptr : Open(file, pixelSize);
    return other && TTF_GlyphIsProvided32(other, codepoint) ? other : primary;
}

std::vector<std::string> FontChain::Files() const {
    std::vector<std::string> files;
    if (!primary_.empty()) files.push_back(primary_);
    std::set<std::string> seen{primary_};
    for (const auto& [key, font] : open_) {
        if (font && seen.insert(key.first).second) files.push_back(key.first);
    }
    return files;
}

}  // namespace platform::render
