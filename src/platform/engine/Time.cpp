/*
 * Turns clock readings into deltas; a first or backward reading gives zero, so game time never
 * falls.
 */
#include "platform/engine/Time.h"

namespace platform {

void Time::BeginFrame(double realNow) {
    unscaledDelta_ = started_ ? realNow - real_ : 0.0;
    if (unscaledDelta_ < 0.0) unscaledDelta_ = 0.0;
    delta_ = unscaledDelta_ * scale_;
    game_ += delta_;
    real_ = realNow;
    started_ = true;
    ++frame_;
}

}  // namespace platform
