// Ease curves: tweeny's formulas run on 0..1, plus our damped-sine shake. The ends are pinned
// here rather than left to the formulas, so that a finished tween lands exactly on its target.
// No tables, no state: every call computes its value from t alone.
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

#include <tweeny/easing.h>

namespace platform::tween {

namespace {

// Three half-swings per shake, each a third the height of the one before: e^(-a/3) = 1/3.
constexpr float kShakeFrequency = 3.0f * std::numbers::pi_v<float>;
const float kShakeDamping = 3.0f * std::log(3.0f);

float RawShake(float t) { return std::exp(-kShakeDamping * t) * std::sin(kShakeFrequency * t); }

// Scales the first swing so that it reaches the target exactly.
float ShakePeak() {
    const float peakTime = std::atan(kShakeFrequency / kShakeDamping) / kShakeFrequency;
    return RawShake(peakTime);
}

const float kShakeScale = 1.0f / ShakePeak();

float Shake(float t) { return kShakeScale * RawShake(t); }

}  // namespace

float Evaluate(Ease ease, float t) {
    // NaN fails both tests below and lands on the start.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return ease == Ease::Shake ? 0.0f : 1.0f;
    switch (ease) {
        case Ease::Linear:
            return tweeny::easing::linear.run(t, 0.0f, 1.0f);
        case Ease::EaseInOutSine:
            return tweeny::easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::EaseOutBounce:
            return tweeny::easing::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::Shake:
            return Shake(t);
        case Ease::Default:
            return tweeny::easing::quadraticInOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

}  // namespace platform::tween
