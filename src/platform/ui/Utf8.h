// Utf8: makes a byte string safe to show. Song names come from file names and tags, which may
// not be UTF-8 at all; invalid bytes become U+FFFD instead of reaching the font renderer.
// Depends on the standard library only; no normalisation, no shaping.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ui {

// The text with every byte that does not belong to a well-formed UTF-8 sequence (overlong
// forms, surrogates and code points past U+10FFFF included) replaced by U+FFFD.
std::string RepairUtf8(std::string_view text, bool* repaired = nullptr);

// Valid UTF-8 text cut to its first `codePoints` code points and an ellipsis when it is longer,
// so a long name ends visibly instead of running into the next column.
std::string Ellipsize(std::string_view text, std::size_t codePoints);

}  // namespace platform::ui
