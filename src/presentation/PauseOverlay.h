// PauseOverlay: the game scene's pause. P or Escape (a pad's Start or B) stops and resumes the
// whole game through the engine's pause switch, and the "Paused" overlay, with its Go on, Retry
// and Finish buttons, shows whenever the game is paused; R (a pad's right shoulder) retries.
// Losing the window's focus pauses a running game too. Every host provides the switch; an engine
// without one (a bare engine in a unit test) leaves the keys doing nothing but saying so once in
// the log.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace spectrail {

class PauseOverlay : public platform::Behaviour {
public:
    platform::Ref<platform::Object> overlay;

    void Awake() override;
    void Start() override;
    void Update() override;
    // The entry point of an on-screen pause control (the overlay's Go on button too).
    void TogglePause();
    // The overlay's Finish button: the game goes on just long enough to end as the finish
    // button ends it, with the result panel.
    void Finish();
    // The overlay's Retry: the same song at the same difficulty from its start, in a fresh game.
    void Retry();

private:
    bool warned_ = false;
};

}  // namespace spectrail
