// TweenOptions: how a tween runs besides its target and time: the ease, what to call when it
// completes, and whether it ping-pongs forever. Callbacks live inline in the tween record,
// so a capture of up to 48 bytes (a pointer or two, a Ref, a std::function) costs no allocation.
#pragma once

#include <utility>

#include "platform/tween/Ease.h"
#include "platform/tween/InlineFunction.h"

namespace platform::tween {

inline constexpr std::size_t kCallbackCapacity = 48;
using Callback = InlineFunction<void(), kCallbackCapacity>;
using ValueCallback = InlineFunction<void(float), kCallbackCapacity>;

// Reads as a sentence at the call site, and a plain ease converts on its own:
//   tweens.MoveWorldY(track, 0.0f, 2.0f, Ease::Linear);
//   tweens.ScaleLocalZ(bar, 0.0f, 2.0f, TweenOptions(Ease::Linear).Then([this] { boosting = false; }));
struct TweenOptions {
    TweenOptions() = default;
    TweenOptions(Ease curve) : ease(curve) {}  // NOLINT: implicit on purpose, see above

    TweenOptions&& Eased(Ease curve) && {
        ease = curve;
        return std::move(*this);
    }
    TweenOptions&& Then(Callback done) && {
        onComplete = std::move(done);
        return std::move(*this);
    }
    TweenOptions&& PingPong() && {
        pingPong = true;
        return std::move(*this);
    }

    Ease ease = Ease::Default;
    // Runs once when the tween reaches its end; never for a tween that is cancelled, loses its
    // target, or ping-pongs (those never end on their own).
    Callback onComplete;
    // Forward to the target, back to the start, forever, until cancelled or the target goes.
    bool pingPong = false;
};

}  // namespace platform::tween
