// VibrationDevice: something that can buzz in the player's hands: a phone's motor, a gamepad's
// rumble, or a stand-in for tests. The Vibration component talks only to this, so the game
// never meets the backend. Drivers for phones are not here yet.
#pragma once

namespace platform::ui {

class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    // A device is there to vibrate right now (a gamepad may be plugged in or out at any time).
    virtual bool Connected() = 0;
    // One buzz, strength 0..1, for this long; does nothing when no device is connected.
    virtual void Rumble(float strength, float seconds) = 0;
};

}  // namespace platform::ui
