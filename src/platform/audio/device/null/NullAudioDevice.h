// NullAudioDevice: the backend without a sound card. Pump advances the Mixer to the engine's
// clock (the manual clock in tests and the headless game), so songs run exactly as fast as that
// clock says. Nothing is heard; nothing is mixed. Depends only on Mixer.
#pragma once

#include <cstdint>

#include "platform/audio/device/AudioDevice.h"

namespace platform::audio {

class NullAudioDevice : public AudioDevice {
public:
    explicit NullAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    const char* Name() const override { return "null"; }
    // A clock that goes back, or is not a number, renders nothing.
    void Pump(double realSeconds) override;

private:
    Mixer& mixer_;
    int64_t rendered_ = 0;
};

}  // namespace platform::audio
