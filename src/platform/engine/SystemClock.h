// SystemClock: real time from the operating system's monotonic clock.
#pragma once

#include <chrono>

#include "platform/engine/Clock.h"

namespace platform {

class SystemClock : public Clock {
public:
    SystemClock();
    double Now() override;

private:
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
