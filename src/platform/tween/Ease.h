// Ease: the curves a tween can follow, as a progress in [0, 1] for a time in [0, 1].
// The standard curves come from tweeny's easing formulas; the shake curve is our own.
// Evaluate never reads or keeps any state, so it is safe from any thread.
#pragma once

namespace platform::tween {

enum class Ease {
    Linear,
    EaseInOutSine,
    EaseOutBounce,
    // A damped wiggle: out to the target, back past the start by a third of that, toward the
    // target again by a ninth, then at rest on the start. It ends where it began.
    Shake,
    // What a tween uses when nobody picks a curve: ease-in-out quad, soft at both ends.
    Default,
};

// Progress at time t. Times outside [0, 1] (and NaN) count as the nearer end, and the ends
// are exact: 0 at t = 0, and 1 at t = 1 for every curve but Shake, which returns to 0.
float Evaluate(Ease ease, float t);

}  // namespace platform::tween
