// SdlAudioDevice: the backend on a real sound card, through SDL2's audio device, opened at the
// card's own rate (the Mixer follows it). SDL's audio thread calls back for 256 float frames at a
// time (512 where the driver gives another size) and the Mixer renders them; SDL converts only
// the sample format. After each buffer it notes how much sound the card has played, for the clock
// that follows it. The only audio file that includes SDL. Leaves out device choice and reopening
// after the device goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/device/AudioDevice.h"

struct SDL_AudioSpec;

namespace platform::audio {

class SdlAudioDevice : public AudioDevice {
public:
    // Asked for first: 5.3 ms at 48 kHz, for tight timing between a hit and its sound.
#ifdef __EMSCRIPTEN__
    // The browser calls back on the page's own thread, between game frames of up to 16 ms: a
    // buffer under 10 ms would run dry at every long frame, so the page keeps the safe size.
    static constexpr int SMALL_BUFFER_FRAMES = 512;
#else
    static constexpr int SMALL_BUFFER_FRAMES = 256;
#endif
    // Where the driver gives another size than the small one: large enough never to underrun.
    static constexpr int BUFFER_FRAMES = 512;
    // The periods SDL's ALSA backend keeps queued in the card's ring behind the buffer it fills.
    static constexpr int ALSA_PERIODS = 2;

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

    // Frames a driver holds behind the buffer just handed over, from what SDL 2.26 sets up for
    // it (SDL reports no latency of its own): ALSA two periods, PulseAudio and PipeWire one
    // buffer, the disk driver and the rest none.
    static int DriverQueueFrames(const std::string& driver, int bufferFrames);
    // The buffer SDL calls back for, in frames.
    int BufferFrames() const { return buffer_; }

private:
    explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
    // The rate to ask the card for: SDL_AUDIO_FREQUENCY when set (as 0, which SDL reads it for),
    // the sound server's own rate when SDL can tell it, else the mixer's clip rate.
    static int CardRate(const Mixer& mixer);
    uint32_t OpenAudio(int rate, int frames, SDL_AudioSpec& have);

    Mixer& mixer_;
    uint32_t id_ = 0;
    std::shared_ptr<void> audio_;  // SDL's audio initialised, quit when the last holder goes
    std::string name_;
    int buffer_ = BUFFER_FRAMES;  // frames per callback
    int queued_ = 0;              // frames the driver holds behind the buffer
    mutable std::mutex reportMutex_;
    bool reported_ = false;  // guarded by reportMutex_
    double played_ = 0.0;    // guarded by reportMutex_
    double playedAt_ = 0.0;  // guarded by reportMutex_
};

}  // namespace platform::audio
