// Clock: where real time comes from. The engine reads one clock per frame; the real game
// uses the system clock, tests and the headless simulation a manual one they step by hand.
#pragma once

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was created.
    virtual double Now() = 0;
};

}  // namespace platform
