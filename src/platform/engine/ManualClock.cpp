/*
 * Computes time as offset plus frames times step; Set zeroes the count so the reading equals its
 * argument.
 */
#include "platform/engine/ManualClock.h"

namespace platform {

ManualClock::ManualClock(double frameStep) : frameStep_(frameStep) {}

double ManualClock::Now() { return offset_ + static_cast<double>(frames_) * frameStep_; }

void ManualClock::Step() { ++frames_; }

void ManualClock::Set(double seconds) {
    frames_ = 0;
    offset_ = seconds;
}

}  // namespace platform
