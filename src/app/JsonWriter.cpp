#include "app/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "platform/engine/RealText.h"

namespace spectrail::app {

namespace {
template <class T>
void Append(std::string& out, T value) {
    if (!std::isfinite(static_cast<double>(value))) {
        out += "null";  // JSON has no NaN or infinity
        return;
    }
    if constexpr (std::is_floating_point_v<T>) {
        out += platform::RealText::Shortest(value);
    } else {
        char buffer[64];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        if (ec == std::errc()) out.append(buffer, end);
    }
}
}  // namespace

void JsonWriter::Begin() {
    text_.clear();
    text_ += '{';
    first_ = true;
}

void JsonWriter::Separator() {
    if (!first_) text_ += ", ";
    first_ = false;
}

// The key is written unescaped, so it must hold no quotes, backslashes or control characters.
void JsonWriter::Key(std::string_view key) {
    Separator();
    text_ += '"';
    text_ += key;
    text_ += "\": ";
}

void JsonWriter::Number(float value) { Append(text_, value); }
void JsonWriter::Number(double value) { Append(text_, value); }
void JsonWriter::Integer(int64_t value) { Append(text_, value); }
void JsonWriter::Bool(bool value) { text_ += value ? "true" : "false"; }

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s`, 0 when it is not one
// (a stray continuation byte, a cut-off or overlong sequence, an encoded surrogate).
size_t Utf8Length(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || b(1) < low || b(1) > high) return 0;
    for (size_t i = 2; i < n; ++i) {
        if (b(i) < 0x80 || b(i) > 0xBF) return 0;
    }
    return n;
}

}  // namespace

// A byte that is not part of well-formed UTF-8 (a file name in another encoding) is written as
// the lone surrogate \udcXX: the line stays JSON, and the bytes come back exactly where the
// reader undoes that (Python's os.fsencode does).
void JsonWriter::String(std::string_view value) {
    text_ += '"';
    for (size_t i = 0; i < value.size();) {
        const char c = value[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const size_t n = Utf8Length(value.substr(i));
            if (n > 0) {
                text_.append(value.substr(i, n));
                i += n;
            } else {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\udc%02x", u);
                text_ += esc;
                ++i;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            text_ += '\\';
            text_ += c;
        } else if (u < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", u);
            text_ += esc;
        } else {
            text_ += c;
        }
        ++i;
    }
    text_ += '"';
}

void JsonWriter::Array(std::span<const float> values) {
    text_ += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text_ += ", ";
        Append(text_, values[i]);
    }
    text_ += ']';
}

void JsonWriter::End() { text_ += '}'; }

}  // namespace spectrail::app
