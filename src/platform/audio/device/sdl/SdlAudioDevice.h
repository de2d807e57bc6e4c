// SdlAudioDevice: the backend on a real sound card, through SDL2's audio device. SDL's audio
// thread calls back for 512 frames of float samples at a time and the Mixer renders them; SDL
// converts if the hardware wants another format. The only audio file that includes SDL.
// Leaves out device choice and reopening after the device goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/device/AudioDevice.h"

namespace platform::audio {

class SdlAudioDevice : public AudioDevice {
public:
    // nullptr with `reason` when SDL has no device that actually plays (no sound card, or
    // one of SDL's dummy or disk drivers).
    static std::unique_ptr<SdlAudioDevice> TryOpen(Mixer& mixer, std::string& reason);
    ~SdlAudioDevice() override;

    const char* Name() const override { return name_.c_str(); }
    void Pump(double) override {}

private:
    SdlAudioDevice(uint32_t id, std::string name) : id_(id), name_(std::move(name)) {}

    uint32_t id_;
    std::string name_;
};

}  // namespace platform::audio
