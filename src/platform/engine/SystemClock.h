// SystemClock: real time from the operating system's monotonic clock.
#pragma once

#include <chrono>

#include "platform/engine/Clock.h"

namespace platform {

class SystemClock : public Clock {
public:
    SystemClock();
    double Now() override;
    // The monotonic clock in seconds from an arbitrary fixed start: the one time base that the
    // sound device's reports and the clocks that follow it share.
    static double Seconds();

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
