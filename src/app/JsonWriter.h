// JsonWriter: builds one JSON line of numbers quickly. Floats are written in their shortest
// round-trip form, so the lines are exact and the same on every run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace spectrail::app {

class JsonWriter {
public:
    void Begin();
    void Key(std::string_view key);
    void Number(float value);
    void Number(double value);
    void Integer(int64_t value);
    void Bool(bool value);
    void String(std::string_view value);
    void Array(std::span<const float> values);
    void End();
    const std::string& Text() const { return text_; }

private:
    void Separator();
    std::string text_;
    bool first_ = true;
};

}  // namespace spectrail::app
