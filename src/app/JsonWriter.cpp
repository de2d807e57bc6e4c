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

void JsonWriter::String(std::string_view value) {
    text_ += '"';
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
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
