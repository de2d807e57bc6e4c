// FormatArg: wrapping one argument; a float is widened through its shortest decimal form.
// Depends on RealText only. Holds no text of its own.
#include "platform/culture/FormatArg.h"

#include "platform/engine/RealText.h"

namespace platform::culture {

namespace {

// The shortest decimal that reads back as this float, read as a double. Formatting the
// widened float directly would print the binary noise that widening exposes.
double WidenShortest(float value) {
    double widened = value;
    RealText::Parse(RealText::Shortest(value), widened);
    return widened;
}

}  // namespace

FormatArg::FormatArg(float value) : kind_(Kind::Float), real_(WidenShortest(value)) {}

FormatArg::FormatArg(double value) : kind_(Kind::Double), real_(value) {}

FormatArg::FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}

FormatArg::FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}

FormatArg::FormatArg(const char* text) : kind_(Kind::Text), text_(text ? std::string_view(text) : std::string_view()) {}

double FormatArg::Real() const {
    if (kind_ == Kind::Signed) return static_cast<double>(signed_);
    if (kind_ == Kind::Unsigned) return static_cast<double>(unsigned_);
    return real_;
}

}  // namespace platform::culture
