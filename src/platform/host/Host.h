// Host: one running engine with its services: the clock (system or manual), the mixer and
// its output device, the file request loader, and the frame loop. Headless hosts run on the
// manual clock with the null audio device, so a whole song plays in a fraction of its length,
// the same every run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/device/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"
#include "platform/net/RequestBackend.h"
#include "platform/input/InputBackend.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/ButtonInput.h"
#include "platform/url/UrlOpener.h"

namespace platform::host {

struct HostOptions {
    bool headless = true;
    double fps = 60.0;
    int sampleRate = 44100;
    // A window (when a display opens) with the renderer and the devices' input; otherwise the
    // null renderer and no devices.
    render::RenderOptions window;
};

// What the frames of a windowed run cost: each frame's own work (input, update, systems,
// drawing; not the wait for the display) in milliseconds.
struct FrameStats {
    std::vector<float> workMs;
    double Percentile(double p) const;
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
    render::Renderer& GetRenderer() { return *renderer_; }
    const FrameStats& Stats() const { return stats_; }
    // Written between the next frame's drawing and its showing.
    void RequestScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }

private:
    void PumpAudio();
    void PumpInput();
    void Show(double frameStart);

    HostOptions options_;
    ManualClock* manualClock_ = nullptr;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<audio::Mixer> mixer_;
    std::unique_ptr<audio::AudioDevice> device_;
    std::unique_ptr<tween::TweenManager> tweens_;
    std::unique_ptr<ui::ButtonInput> buttons_;
    std::unique_ptr<url::UrlOpener> urlOpener_;
    std::unique_ptr<net::RequestBackend> requests_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<input::InputBackend> input_;
    FrameStats stats_;
    std::vector<std::string> screenshots_;
    double nextFrame_ = 0.0;
};

}  // namespace platform::host
