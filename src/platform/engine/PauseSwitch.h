// PauseSwitch: stops and resumes the running game as a whole: the one clock, every song copy
// on the mixer and every timed sequence freeze together, so nothing moves against anything
// else across a pause. The host provides it as an engine service; the game's controls and the
// window's focus loss reach it by type.
#pragma once

namespace platform {

class PauseSwitch {
public:
    virtual ~PauseSwitch() = default;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
};

}  // namespace platform
