// DatePattern: translating date patterns into ICU's pattern language.
// Depends on nothing but the standard library. Literal text is gathered and quoted as
// one run, so that a multi-byte character is never split between two quoted runs.
#include "platform/culture/DatePattern.h"

namespace platform::culture {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

DatePattern::DatePattern(std::string_view separator) : separator_(separator) {}

std::optional<std::string> DatePattern::ToIcu(std::string_view pattern, std::string_view separator) {
    return DatePattern(separator).Build(pattern);
}

std::optional<std::string> DatePattern::Build(std::string_view pattern) {
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (IsAsciiLetter(c)) {
            const std::size_t end = pattern.find_first_not_of(c, i);
            const std::size_t count = (end == std::string_view::npos ? pattern.size() : end) - i;
            if (!AddField(c, count)) return std::nullopt;
            i += count;
        } else if (c == '/') {
            literal_ += separator_;
            ++i;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            if (close == std::string_view::npos) return std::nullopt;
            literal_ += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
        } else if (c == '\\') {
            if (i + 1 >= pattern.size()) return std::nullopt;
            literal_ += pattern[i + 1];
            i += 2;
        } else {
            literal_ += c;
            ++i;
        }
    }
    FlushLiteral();
    return icu_;
}

// d, dd, M, MM, yy and yyyy mean the same in ICU's pattern language.
bool DatePattern::AddField(char letter, std::size_t count) {
    const bool dayOrMonth = (letter == 'd' || letter == 'M') && count <= 2;
    const bool year = letter == 'y' && (count == 2 || count == 4);
    if (!dayOrMonth && !year) return false;
    FlushLiteral();
    icu_.append(count, letter);
    return true;
}

void DatePattern::FlushLiteral() {
    if (literal_.empty()) return;
    icu_ += '\'';
    for (char c : literal_) {
        if (c == '\'') icu_ += '\'';  // ICU writes a quote inside quotes as two
        icu_ += c;
    }
    icu_ += '\'';
    literal_.clear();
}

std::string DatePattern::SeparatorIn(std::string_view icuPattern) {
    std::size_t i = 0;
    while (i < icuPattern.size() && !IsAsciiLetter(icuPattern[i])) ++i;
    while (i < icuPattern.size() && IsAsciiLetter(icuPattern[i])) ++i;
    std::string literal;
    bool quoted = false;
    for (; i < icuPattern.size(); ++i) {
        const char c = icuPattern[i];
        if (c == '\'') {
            const bool doubled = i + 1 < icuPattern.size() && icuPattern[i + 1] == '\'';
            if (doubled) {
                literal += '\'';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && IsAsciiLetter(c)) {
            return literal;
        } else {
            literal += c;
        }
    }
    return {};  // a single field: no separator to be found
}

}  // namespace platform::culture
