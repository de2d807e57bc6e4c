// Slider: clamping of the value into its range, and refusal of ranges that hold nothing.
// Refused input leaves the slider as it was, with one log line.
// Depends on the engine's log only.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace platform::ui {

void Slider::SetValue(float value) {
    if (std::isnan(value)) {
        Log::Write("Slider value NaN ignored");
        return;
    }
    value_ = std::clamp(value, min_, max_);
}

float Slider::NormalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max) || min > max) {
        Log::Write("Slider range " + std::to_string(min) + " to " + std::to_string(max) + " is empty; keeping " +
                   std::to_string(min_) + " to " + std::to_string(max_));
        return;
    }
    min_ = min;
    max_ = max;
    value_ = std::clamp(value_, min_, max_);
}

}  // namespace platform::ui
