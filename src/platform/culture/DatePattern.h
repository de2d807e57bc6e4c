// DatePattern: turns the game's date patterns ("dd/MM/yy", where '/' stands for the
// culture's date separator) into ICU date patterns, and finds a culture's separator in
// its own ICU short-date pattern. Depends on nothing but the standard library. Knows the
// fields d, dd, M, MM, yy and yyyy; month names, weekdays and times of day are left out.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::culture {

class DatePattern {
public:
    // nullopt for any other field letter or an unclosed quote. Quoted text ('at' or "at")
    // and a backslash-escaped character are literal, as is any other character.
    static std::optional<std::string> ToIcu(std::string_view pattern, std::string_view separator);
    // The literal text between the first two fields ("M/d/yy" gives "/", "dd.MM.yy" gives
    // "."); empty when the pattern has fewer than two fields.
    static std::string SeparatorIn(std::string_view icuPattern);

private:
    explicit DatePattern(std::string_view separator);
    std::optional<std::string> Build(std::string_view pattern);
    bool AddField(char letter, std::size_t count);
    void FlushLiteral();

    std::string_view separator_;
    std::string literal_;  // literal text waiting to be quoted as one run
    std::string icu_;
};

}  // namespace platform::culture
