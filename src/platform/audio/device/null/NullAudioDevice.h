// NullAudioDevice: the backend without a sound card. Pump advances the Mixer to the engine's
// clock (the manual clock in tests and the headless game), so songs run exactly as fast as that
// clock says. Nothing is heard; nothing is mixed. Depends only on Mixer.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/audio/device/AudioDevice.h"

namespace platform::audio {

class NullAudioDevice : public AudioDevice {
public:
    // `leftOpen`: what a failed probe for a card left initialised, released with this device.
    explicit NullAudioDevice(Mixer& mixer, std::shared_ptr<void> leftOpen = {})
        : mixer_(mixer), leftOpen_(std::move(leftOpen)) {}
    const char* Name() const override { return "null"; }
    // A clock that goes back, or is not a number, renders nothing.
    void Pump(double realSeconds) override;

private:
    Mixer& mixer_;
    int64_t rendered_ = 0;
    std::shared_ptr<void> leftOpen_;
};

}  // namespace platform::audio
