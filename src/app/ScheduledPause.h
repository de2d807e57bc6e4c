// ScheduledPause: the `--pause AT:SECONDS` option of the commands that play a game: a player's
// pause, pressed when the game's real time reaches AT seconds and released SECONDS later on the
// player's own time (the frames stepped while paused headless, the wall clock in real time).
// Reaches the game only through the engine's pause switch, as the pause key does.
#pragma once

#include <string>

#include "platform/engine/PauseSwitch.h"

namespace spectrail::app {

class ScheduledPause {
public:
    // "30:5" or "12.5:0.25": both numbers finite, AT not negative, SECONDS above 0 and at most
    // MAX_SECONDS. On a bad word, false with `error` saying why.
    static bool Parse(const std::string& text, ScheduledPause& out, std::string& error);
    // A headless game steps every frame of its pause, so a pause of a billion seconds would
    // never end; ten minutes is longer than any script needs to hold a game.
    static constexpr double MAX_SECONDS = 600.0;

    // Called after every frame with the game's real time and the player's own seconds.
    void AfterFrame(platform::PauseSwitch& pause, double gameSeconds, double ownSeconds);
    double At() const { return at_; }
    double Seconds() const { return seconds_; }
    bool Done() const { return state_ == State::Done; }

private:
    enum class State { Waiting, Paused, Done };
    double at_ = 0.0;
    double seconds_ = 0.0;
    double pausedAt_ = 0.0;
    State state_ = State::Waiting;
};

}  // namespace spectrail::app
