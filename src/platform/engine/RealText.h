// RealText: reals to and from their shortest decimal text, as std::to_chars and std::from_chars
// do, on every host: the browser build's standard library (libc++ 14) has no floating-point
// to_chars/from_chars, so there the same text is made from printf's digits. Depends on the
// standard library only. Leaves out hex floats and every format but the plain shortest one.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class RealText {
public:
    // The shortest text that reads back as `value` ("0.1", "1e+21", "-0"), as std::to_chars writes.
    static std::string Shortest(double value);
    static std::string Shortest(float value);
    // The shortest digits in exponent form ("1.5e+21"), as std::to_chars(..., scientific) writes.
    static std::string Scientific(double value);
    // The whole of `text` as a number ("1.5", "-2e3", "inf"; not " 1", "+1", "1x"); false otherwise.
    static bool Parse(std::string_view text, double& out);
};

}  // namespace platform
