// FormatArg: one argument of a composite format, held by value (numbers) or by view (text).
// Depends on nothing but the standard library. It never owns text: an argument lives only
// for the one Format call that built it. bool and char are refused on purpose, so that a
// stray flag or character never prints as a number.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::culture {

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Float, Double, Text };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
             !std::same_as<T, char16_t> && !std::same_as<T, char32_t> && !std::same_as<T, wchar_t>)
        FormatArg(T value) {  // NOLINT: implicit on purpose, Format(...) wraps every argument
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            signed_ = value;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
        }
    }
    FormatArg(float value);
    FormatArg(double value);
    FormatArg(std::string_view text);
    FormatArg(const std::string& text);
    FormatArg(const char* text);  // nullptr reads as empty text

    Kind GetKind() const { return kind_; }
    bool IsInteger() const { return kind_ == Kind::Signed || kind_ == Kind::Unsigned; }
    bool IsReal() const { return kind_ == Kind::Float || kind_ == Kind::Double; }
    std::int64_t Signed() const { return signed_; }
    std::uint64_t Unsigned() const { return unsigned_; }
    // The number as a double; a float comes back as the double nearest its shortest
    // decimal form (0.1f gives 0.1, not 0.100000001490116), which is what a reader expects.
    double Real() const;
    std::string_view Text() const { return text_; }

private:
    Kind kind_ = Kind::Text;
    std::int64_t signed_ = 0;
    std::uint64_t unsigned_ = 0;
    double real_ = 0.0;
    std::string_view text_;
};

}  // namespace platform::culture
