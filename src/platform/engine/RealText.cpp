// RealText: std::to_chars/from_chars where the standard library has them for reals; else the
// shortest round-tripping printf digits laid out as to_chars lays them out (fixed unless the
// exponent form is shorter), and strtod held to from_chars' stricter grammar.
#include "platform/engine/RealText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
// The version macro comes from libc++'s own headers, so this test has to stay below the includes.
#define PLATFORM_NO_REAL_CHARCONV 1
#endif

namespace platform {

namespace {

#if defined(PLATFORM_NO_REAL_CHARCONV)
// Digits (no point) and the decimal exponent of the shortest "%.*e" text that reads back.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    char buffer[64];
    // 9 significant digits identify any float and 17 any double, so the loop has a matching text
    // by its last round.
    const int most = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int precision = 1; precision <= most; ++precision) {
        // The format counts digits after the point, hence the minus 1. 1.5 gives "2e+00" at
        // precision 1, which reads back as 2, then "1.5e+00" at precision 2, which matches.
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        // A float must be read back as a float: 0.1f matches "0.1" that way, but widened to double
        // it would not.
        const bool same = sizeof(T) == sizeof(float) ? std::strtof(buffer, nullptr) == static_cast<float>(value)
                                                     : std::strtod(buffer, nullptr) == static_cast<double>(value);
        if (same) break;
    }
    std::string text(buffer);
    const std::size_t e = text.find('e');
    exponent = std::atoi(text.c_str() + e + 1);
    digits.clear();
    for (std::size_t i = 0; i < e; ++i) {
        // Keeping digits only drops the point, whatever character the locale uses for it.
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// Digits "15" with exponent 21 give "1.5e+21"; the exponent has at least two digits, as in
// "1e+05".
std::string ExponentForm(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out + tail;
}

// The exponent is the place of the first digit: "15" with -3 gives "0.0015", with 3 "1500", and
// "1234" with 1 "12.34".
std::string FixedForm(const std::string& digits, int exponent) {
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return digits + std::string(whole - digits.size(), '0');
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

template <class T>
std::string Special(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

template <class T>
std::string ShortestOf(T value, bool scientific) {
    if (!std::isfinite(value)) return Special(value);
    // signbit rather than a comparison with 0, since -0 is not below 0 and would lose its sign.
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + (scientific ? "0e+00" : "0");
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const std::string exp = ExponentForm(digits, exponent);
    if (scientific) return sign + exp;
    const std::string fixed = FixedForm(digits, exponent);
    // A tie goes to the fixed form: 10000 stays "10000" against "1e+04", while 100000 becomes
    // "1e+05". The sign is in neither length.
    return sign + (fixed.size() <= exp.size() ? fixed : exp);
}
#else
template <class T>
std::string ShortestOf(T value, bool scientific) {
    char buffer[64];
    const auto written = scientific
                             ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                             : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer bounds the text.
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}
#endif

}  // namespace

std::string RealText::Shortest(double value) { return ShortestOf(value, false); }

// Not passed on to the double overload, which would write 0.1f as "0.10000000149011612".
std::string RealText::Shortest(float value) { return ShortestOf(value, false); }

std::string RealText::Scientific(double value) { return ShortestOf(value, true); }

bool RealText::Parse(std::string_view text, double& out) {
#if defined(PLATFORM_NO_REAL_CHARCONV)
    // strtod also takes leading blanks, a '+' and hex: from_chars takes none of them.
    if (text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' || text[0] == '\n') return false;
    if (text.find_first_of("xX \t\n") != std::string_view::npos) return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
#else
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests count: "1x" converts without an error but stops at the x, and "1e999" is consumed
    // whole but is out of range. `out` is left as it was on failure.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
#endif
}

}  // namespace platform
