// DeviceClock: the real game's clock. Its time follows the sound the device has played, so the
// notes (timed by this clock) and the song (timed by samples) cannot drift apart however long it
// plays, even on a sound card whose crystal runs off the system clock. Between the device's
// reports it runs on the system clock, pulled gently toward the played position; it never steps
// back. With a device that reports nothing (the null device) it is the system clock. Pausing
// freezes it; it goes on from the same reading.
#pragma once

#include <functional>

#include "platform/audio/device/AudioDevice.h"
#include "platform/engine/Clock.h"

namespace platform::audio {

class DeviceClock : public Clock {
public:
    // `systemSeconds` is the time base of the device's reports (SystemClock::Seconds unless a
    // test drives it by hand). The device must outlive the clock.
    explicit DeviceClock(const AudioDevice& device, std::function<double()> systemSeconds = {});
    double Now() override;
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }

    // How far the clock may lag the played position before it jumps to it (a stalled frame loop).
    static constexpr double SNAP_SECONDS = 0.1;
    // The time over which an error is pulled in: long enough to smooth the device's jitter
    // (a report per buffer), short enough that a 2 % slow card leaves the clock only about a
    // millisecond ahead (2 % of this time).
    static constexpr double PULL_SECONDS = 0.05;
    // A device that stops reporting (stalled, gone) stops the clock this soon after its last report.
    static constexpr double MAX_EXTRAPOLATION = 0.05;

private:
    bool Target(double systemNow, double& target) const;

    const AudioDevice& device_;
    std::function<double()> systemSeconds_;
    double lastSystem_;
    double time_ = 0.0;
    double resumedAt_ = -1e300;
    bool paused_ = false;
};

}  // namespace platform::audio
