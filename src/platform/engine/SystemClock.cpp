/*
 * Reads the steady clock, which never runs backwards: Now counts from construction, Seconds from
 * the clock's own epoch, so their values differ.
 */
#include "platform/engine/SystemClock.h"

namespace platform {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::Now() {
    const auto elapsed = std::chrono::steady_clock::now() - start_;
    return std::chrono::duration<double>(elapsed).count();
}

double SystemClock::Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace platform
