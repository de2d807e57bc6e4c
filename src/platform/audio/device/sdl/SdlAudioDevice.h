// SdlAudioDevice: the backend on a real sound card, through SDL2's audio device. SDL's audio
// thread calls back for 512 frames of float samples at a time and the Mixer renders them; SDL
// converts if the hardware wants another format. After each buffer it notes how much sound the
// card has played, for the clock that follows it. The only audio file that includes SDL.
// Leaves out device choice and reopening after the device goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/device/AudioDevice.h"

namespace platform::audio {

class SdlAudioDevice : public AudioDevice {
public:
    // Small enough for tight timing between a hit and its sound, large enough not to underrun.
    static constexpr int BUFFER_FRAMES = 512;

    // nullptr with `reason` when SDL has no device that plays (no sound card, or SDL's dummy
    // driver). The disk driver counts as a device: it writes what it plays to a file, at the
    // pace of a card, which is how the game's sound is checked without one. Sets the mixer's
    // output latency. When no device opens, SDL's audio stays initialised in `leftOpen` until
    // that is dropped: quitting it waits for ALSA's device-watching thread (up to 100 ms), which
    // belongs at the end of the run, not before the window opens.
    static std::unique_ptr<SdlAudioDevice> TryOpen(Mixer& mixer, std::string& reason, std::shared_ptr<void>& leftOpen);
    ~SdlAudioDevice() override;

    const char* Name() const override { return name_.c_str(); }
    void Pump(double) override {}
    bool PlayedSeconds(double& played, double& atSystemSeconds) const override;

    // Called on SDL's audio thread.
    void Fill(float* out, int samples);

private:
    explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}

    Mixer& mixer_;
    uint32_t id_ = 0;
    std::shared_ptr<void> audio_;  // SDL's audio initialised, quit when the last holder goes
    std::string name_;
    mutable std::mutex reportMutex_;
    bool reported_ = false;     // guarded by reportMutex_
    double played_ = 0.0;       // guarded by reportMutex_
    double playedAt_ = 0.0;     // guarded by reportMutex_
};

}  // namespace platform::audio
