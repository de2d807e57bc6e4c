#include "platform/audio/device/DeviceClock.h"

#include <algorithm>
#include <utility>

#include "platform/engine/SystemClock.h"

namespace platform::audio {

DeviceClock::DeviceClock(const AudioDevice& device, std::function<double()> systemSeconds)
    : device_(device), systemSeconds_(systemSeconds ? std::move(systemSeconds) : &SystemClock::Seconds) {
    lastSystem_ = systemSeconds_();
}

bool DeviceClock::Target(double systemNow, double& target) const {
    double played = 0.0;
    double at = 0.0;
    if (!device_.PlayedSeconds(played, at)) return false;
    // A report from before a resume describes the moment the pause began, not the time since.
    at = std::max(at, resumedAt_);
    target = played + std::clamp(systemNow - at, 0.0, MAX_EXTRAPOLATION);
    return true;
}

double DeviceClock::Now() {
    if (paused_) return time_;
    const double now = systemSeconds_();
    const double dt = std::max(0.0, now - lastSystem_);
    lastSystem_ = now;
    double next = time_ + dt;
    double target = 0.0;
    if (Target(now, target)) {
        const double error = target - next;
        if (error > SNAP_SECONDS) {
            next = target;
        } else {
            next += error * std::min(1.0, dt / PULL_SECONDS);
        }
    }
    // Ahead of the sound (a device that stalls, or a card slower than the system clock): slow
    // down or hold still, never go back, so no note is judged twice and no wait runs backwards.
    time_ = std::max(time_, next);
    return time_;
}

void DeviceClock::SetPaused(bool paused) {
    if (paused == paused_) return;
    if (paused) Now();  // the reading the pause freezes
    paused_ = paused;
    if (!paused) {
        lastSystem_ = systemSeconds_();
        resumedAt_ = lastSystem_;
    }
}

}  // namespace platform::audio
