// Host: one running engine with its services: the clock (system or manual), the mixer and
// its output device, the file request loader, and the frame loop. Headless hosts run on the
// manual clock with the null audio device, so a whole song plays in a fraction of its length,
// the same every run.
#pragma once

#include <memory>

#include "platform/audio/device/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"
#include "platform/net/RequestBackend.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/ButtonInput.h"
#include "platform/url/UrlOpener.h"

namespace platform::host {

struct HostOptions {
    bool headless = true;
    double fps = 60.0;
    int sampleRate = 44100;
};

class Host {
public:
    explicit Host(const HostOptions& options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Engine& GetEngine() { return *engine_; }
    audio::Mixer& GetMixer() { return *mixer_; }
    tween::TweenManager& GetTweens() { return *tweens_; }
    // Advances the manual clock by one frame step (headless) and runs one frame.
    void Step();
    const HostOptions& Options() const { return options_; }

private:
    void PumpAudio();

    HostOptions options_;
    ManualClock* manualClock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<audio::Mixer> mixer_;
    std::unique_ptr<audio::AudioDevice> device_;
    std::unique_ptr<tween::TweenManager> tweens_;
    std::unique_ptr<ui::ButtonInput> buttons_;
    std::unique_ptr<url::UrlOpener> urlOpener_;
    std::unique_ptr<net::RequestBackend> requests_;
};

}  // namespace platform::host
