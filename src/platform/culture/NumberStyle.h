// NumberStyle: the format text after ':' in a format item, read into what it asks for.
// Depends on nothing but the standard library. Knows "N<k>" (grouped, k decimals), "D<k>"
// (zero-padded integer), custom digit patterns built from 0 # . , ("0.##", "0.00",
// "#,##0.0") and no format at all; exponents, percent, sections and quoted text are left out.
#pragma once

#include <optional>
#include <string_view>

namespace platform::culture {

class NumberStyle {
public:
    enum class Kind {
        General,  // no format: integers plain, reals in their shortest exact form
        Grouped,  // "N<k>": group separators, exactly k decimals (2 when k is left out)
        Padded,   // "D<k>": an integer with at least k digits
        Custom,   // a digit pattern, handed to the culture as it stands
    };

    // nullopt when the text is not one of the formats above.
    static std::optional<NumberStyle> Parse(std::string_view format);

    Kind GetKind() const { return kind_; }
    int Digits() const { return digits_; }
    std::string_view Pattern() const { return pattern_; }

private:
    NumberStyle(Kind kind, int digits, std::string_view pattern);
    static std::optional<NumberStyle> ParseStandard(std::string_view format);
    static bool IsDigitPattern(std::string_view format);

    Kind kind_;
    int digits_;
    std::string_view pattern_;
};

}  // namespace platform::culture
