/*
 * Finds font files through fontconfig and opens them with SDL2_ttf. The constructor settles the
 * primary file; FontFor tries that one first and turns to FileFor only for a character it lacks.
 * Both lookups remember failures too, so a file that did not open is not tried again. The handles
 * belong to open_, and the destructor closes them before it shuts SDL2_ttf down.
 */
#include "platform/render/sdl/FontChain.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <set>

#include "platform/engine/Log.h"

namespace platform::render {

namespace {

// Where Debian puts the font when fontconfig has no answer (a bare container).
constexpr const char* DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Fills in the caller's pattern, which the caller still has to destroy. The result is empty when
// nothing matches.
std::string Match(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The string belongs to the match, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    return path;
}

}  // namespace

FontChain::FontChain() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Write(std::string("Fonts unavailable: ") + TTF_GetError());
        return;
    }
    if (FcInit()) {
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Bold"));
        primary_ = Match(p);
        FcPatternDestroy(p);
    }
    if (primary_.empty() || !std::filesystem::exists(primary_)) primary_ = DEJAVU_BOLD;
    if (!std::filesystem::exists(primary_)) {
        Log::Write("No font found (fonts-dejavu-core): labels are not drawn");
        primary_.clear();
    }
}

FontChain::~FontChain() {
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
    open_[key] = font;
    return font;
}

const std::string& FontChain::FileFor(char32_t codepoint) {
    auto it = fallback_.find(codepoint);
    if (it != fallback_.end()) return it->second;
    std::string path;
    FcPattern* p = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, codepoint);
    FcPatternAddCharSet(p, FC_CHARSET, set);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    path = Match(p);
    FcCharSetDestroy(set);
    FcPatternDestroy(p);
    return fallback_[codepoint] = path;
}

TTF_Font* FontChain::FontFor(char32_t codepoint, int pixelSize) {
    TTF_Font* primary = Primary(pixelSize);
    // Characters below U+0250, the Latin blocks, go straight to the primary font: an e with an
    // acute accent (U+00E9) is never looked up, a Chinese character is.
    if (!primary || codepoint < 0x250 || TTF_GlyphIsProvided32(primary, codepoint)) return primary;
    const std::string& file = FileFor(codepoint);
    TTF_Font* other = file.empty() || file == primary_ ? nullptr : Open(file, pixelSize);
    // Fontconfig returns its nearest match, which may still lack the character, so the opened font
    // is asked before it is used.
    return other && TTF_GlyphIsProvided32(other, codepoint) ? other : primary;
}

std::vector<std::string> FontChain::Files() const {
    std::vector<std::string> files;
    if (!primary_.empty()) files.push_back(primary_);
    // Starting with the primary file keeps it from being listed twice, and a file open at several
    // sizes appears once.
    std::set<std::string> seen{primary_};
    for (const auto& [key, font] : open_) {
        if (font && seen.insert(key.first).second) files.push_back(key.first);
    }
    return files;
}

}  // namespace platform::render
