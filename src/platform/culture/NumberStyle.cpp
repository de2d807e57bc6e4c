// NumberStyle: reading the text after ':' of a format item.
// Depends on nothing but the standard library. Refuses what it does not know rather than
// guessing, so a typo reaches the log instead of the screen as a wrong number.
#include "platform/culture/NumberStyle.h"

namespace platform::culture {

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

}  // namespace

NumberStyle::NumberStyle(Kind kind, int digits, std::string_view pattern)
    : kind_(kind), digits_(digits), pattern_(pattern) {}

std::optional<NumberStyle> NumberStyle::Parse(std::string_view format) {
    if (format.empty()) return NumberStyle(Kind::General, 0, {});
    if (auto standard = ParseStandard(format)) return standard;
    if (IsDigitPattern(format)) return NumberStyle(Kind::Custom, 0, format);
    return std::nullopt;
}

// A letter and at most two digits. Longer precisions only ever come from a typo.
std::optional<NumberStyle> NumberStyle::ParseStandard(std::string_view format) {
    const char letter = format.front();
    const std::string_view digits = format.substr(1);
    if (digits.size() > 2) return std::nullopt;
    int count = 0;
    for (char c : digits) {
        if (!IsAsciiDigit(c)) return std::nullopt;
        count = count * 10 + (c - '0');
    }
    if (letter == 'N' || letter == 'n') return NumberStyle(Kind::Grouped, digits.empty() ? 2 : count, {});
    if (letter == 'D' || letter == 'd') return NumberStyle(Kind::Padded, count, {});
    return std::nullopt;
}

// Placeholders with at most one decimal point and group commas only between integer
// placeholders: a comma right before the point or at the end would mean "divide by 1000"
// elsewhere, and silently printing a number 1000 times too large is worse than refusing.
bool NumberStyle::IsDigitPattern(std::string_view format) {
    bool seenPoint = false;
    bool seenPlaceholder = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (IsPlaceholder(c)) {
            seenPlaceholder = true;
        } else if (c == '.') {
            if (seenPoint) return false;
            seenPoint = true;
        } else if (c == ',') {
            const bool followedByPlaceholder = i + 1 < format.size() && IsPlaceholder(format[i + 1]);
            if (seenPoint || !followedByPlaceholder) return false;
        } else {
            return false;
        }
    }
    return seenPlaceholder;
}

}  // namespace platform::culture
