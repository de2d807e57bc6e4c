// WebAudioDevice: the sound card in the browser. SDL's audio device plays the mixer through the
// page's Web Audio graph (a ScriptProcessorNode whose callbacks come on the page's thread); this
// backend adds what only the browser knows: when each buffer handed over will be heard (the
// node's own hold, the context's base and output latency). The clock then follows that instead
// of the moment a callback happened to run. Depends on SdlAudioDevice; leaves out AudioWorklets.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/device/AudioDevice.h"
#include "platform/audio/device/sdl/SdlAudioDevice.h"

namespace platform::audio {

class WebAudioDevice : public AudioDevice {
public:
    // The page's audio context runs at the mixer's rate, so each Web Audio buffer is exactly one
    // mixer buffer and the browser's timing of a buffer is the timing of the mixer's frames.
    // nullptr with `reason` as SdlAudioDevice::TryOpen gives it.
    static std::unique_ptr<WebAudioDevice> TryOpen(Mixer& mixer, std::string& reason, std::shared_ptr<void>& leftOpen);

    const char* Name() const override { return sdl_->Name(); }
    // Once the browser has told how late it plays what is mixed, the mixer's output latency says
    // so (one log line); the game reads it when a song starts.
    void Pump(double realSeconds) override;
    // SDL's report of the buffer last handed over, moved by how far that buffer's real start
    // (the browser's word) is from the output latency the mixer was told.
    bool PlayedSeconds(double& played, double& atSystemSeconds) const override;

private:
    WebAudioDevice(Mixer& mixer, std::unique_ptr<SdlAudioDevice> sdl) : mixer_(mixer), sdl_(std::move(sdl)) {}

    Mixer& mixer_;
    std::unique_ptr<SdlAudioDevice> sdl_;
    bool timed_ = false;  // the context's rate is the mixer's: buffers pair one to one
    bool latencyTold_ = false;
};

}  // namespace platform::audio
