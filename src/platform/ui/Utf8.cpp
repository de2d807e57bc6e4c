// Utf8: a byte-by-byte check against the well-formed UTF-8 table (Unicode chapter 3).
// Each byte that starts no valid sequence is replaced on its own, so one bad byte costs one
// character and the text after it survives. Depends on the standard library only.
#include "platform/ui/Utf8.h"

#include <cstdint>

namespace platform::ui {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `at`, or 0 when the byte there starts none.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;  // the range allowed for the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string RepairUtf8(std::string_view text, bool* repaired) {
    std::string out;
    out.reserve(text.size());
    bool changed = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            out += kReplacement;
            changed = true;
            ++at;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    if (repaired) *repaired = changed;
    return out;
}

std::string Ellipsize(std::string_view text, std::size_t codePoints) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a letter
        if (count++ == codePoints) return std::string(text.substr(0, i)) + "\u2026";
    }
    return std::string(text);
}

}  // namespace platform::ui
