// FontLookup on the desktop: fontconfig's best match by name or by character, with Debian's
// DejaVu path when fontconfig has no answer (a bare container).
#include "platform/render/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace platform::render {

namespace {

constexpr const char* DEJAVU_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Changes the caller's pattern in place but does not free it; an empty result means no match or a
// match without a file name.
std::string Match(FcPattern* pattern) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // `file` points into memory owned by `match`, so the path is copied before the match is
    // destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) path = reinterpret_cast<char*>(file);
    if (match) FcPatternDestroy(match);
    return path;
}

}  // namespace

std::string FontLookup::PrimaryFile() {
    std::string primary;
    if (FcInit()) {
        FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Bold"));
        primary = Match(p);
        FcPatternDestroy(p);
    }
    // fontconfig returns its nearest font, so this may be another family; the fixed path steps in
    // only when no existing file was named.
    if (primary.empty() || !std::filesystem::exists(primary)) primary = DEJAVU_BOLD;
    return std::filesystem::exists(primary) ? primary : std::string();
}

// The match is the closest font, not a promise that it has the character.
std::string FontLookup::FileWith(char32_t codepoint) {
    FcPattern* p = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, codepoint);
    FcPatternAddCharSet(p, FC_CHARSET, set);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    std::string path = Match(p);
    // The pattern keeps its own reference to the set, so both are released here.
    FcCharSetDestroy(set);
    FcPatternDestroy(p);
    return path;
}

}  // namespace platform::render
