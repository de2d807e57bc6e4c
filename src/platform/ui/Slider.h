// Slider: a value held within a range, 0..1 unless set otherwise, as data for the renderer and
// for whoever reads it (a progress bar, a volume). Values outside the range are clamped; it
// has no handle, drag or change events of its own.
#pragma once

#include "platform/engine/Component.h"

namespace platform::ui {

class Slider : public Component {
public:
    // Clamped into [Min, Max]; not a number is logged and the old value kept.
    void SetValue(float value);
    float Value() const { return value_; }
    // Where the value sits in the range, 0 at Min to 1 at Max (0 for a range of one point).
    float NormalizedValue() const;

    // A range whose minimum lies above its maximum, or with a bound that is not a number, is
    // logged and the old range kept. The value is clamped into the new range.
    void SetRange(float min, float max);
    float Min() const { return min_; }
    float Max() const { return max_; }

private:
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace platform::ui
