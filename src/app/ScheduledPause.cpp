/*
 * Turns the option's text into two times, then steps one way from Waiting through Paused to Done,
 * so a parsed value presses and releases the switch once.
 */
#include "app/ScheduledPause.h"

#include <charconv>
#include <cmath>

#include "platform/engine/RealText.h"

namespace spectrail::app {

namespace {

bool ParseNumber(const std::string& text, double& out) {
    // NaN would slip past the range checks in Parse, where <, <= and > are all false for it.
    return platform::RealText::Parse(text, out) && std::isfinite(out);
}

// A pause held to the end of a whole number of frames would lose one to rounding.
constexpr double EPSILON = 1e-9;

}  // namespace

bool ScheduledPause::Parse(const std::string& text, ScheduledPause& out, std::string& error) {
    const size_t colon = text.find(':');
    double at = 0.0;
    double seconds = 0.0;
    // The colon test comes first: npos + 1 wraps to 0, so "5" would otherwise be read as both
    // numbers.
    if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), at) ||
        !ParseNumber(text.substr(colon + 1), seconds)) {
        error = "--pause needs AT:SECONDS, two numbers, not '" + text + "'";
        return false;
    }
    if (at < 0.0 || seconds <= 0.0) {
        error = "--pause needs AT of 0 or more and SECONDS above 0, not '" + text + "'";
        return false;
    }
    if (seconds > MAX_SECONDS) {
        error = "--pause holds a game for at most 600 seconds, not '" + text + "'";
        return false;
    }
    out = ScheduledPause();
    out.at_ = at;
    out.seconds_ = seconds;
    return true;
}

void ScheduledPause::AfterFrame(platform::PauseSwitch& pause, double gameSeconds, double ownSeconds) {
    if (state_ == State::Waiting && gameSeconds >= at_) {
        pause.SetPaused(true);
        // The hold counts from the frame that noticed AT: with 30:5 noticed at own second 31.2,
        // release comes at about 36.2.
        pausedAt_ = ownSeconds;
        state_ = State::Paused;
    } else if (state_ == State::Paused && ownSeconds - pausedAt_ >= seconds_ - EPSILON) {
        pause.SetPaused(false);
        state_ = State::Done;
    }
}

}  // namespace spectrail::app
