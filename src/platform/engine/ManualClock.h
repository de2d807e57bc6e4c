// ManualClock: time that only moves when told to. Frames are counted rather than summed so
// that frame n of a 60 fps run is exactly n/60 s, with no drift from adding 1/60 repeatedly.
#pragma once

#include <cstdint>

#include "platform/engine/Clock.h"

namespace platform {

class ManualClock : public Clock {
public:
    explicit ManualClock(double frameStep = 1.0 / 60.0);
    double Now() override;

    // One fixed frame step forward.
    void Step();
    // Jumps to an absolute time (tests that need an exact moment).
    void Set(double seconds);
    double FrameStep() const { return frameStep_; }

private:
    double frameStep_;
    int64_t frames_ = 0;
    double offset_ = 0.0;
};

}  // namespace platform
