// Host: one running engine with its services: the clock, the mixer and its output device, the
// pause switch, the file request loader and the frame loop. Headless hosts run on the manual
// clock with the null audio device, so a whole song plays in a fraction of its length, the same
// every run. Real-time hosts run on the clock that follows the sound device (or the system clock).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/device/AudioDevice.h"
#include "platform/audio/device/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"
#include "platform/engine/PauseSwitch.h"
#include "platform/input/InputBackend.h"
#include "platform/net/RequestBackend.h"
#include "platform/render/Renderer.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/ButtonInput.h"
#include "platform/url/UrlOpener.h"

namespace platform::host {

struct HostOptions {
    bool headless = true;
    double fps = 60.0;
    int sampleRate = 44100;
    // MP3 songs longer than this stream from their file (tests set it low to stream short ones).
    double streamAfterSeconds = audio::AudioClip::STREAM_AFTER_SECONDS;
    // Without a sound card, streamed songs decode on a worker ahead of the game's frames, and a
    // frame that needs samples not decoded yet waits for them (the same samples as decoding them
    // in the frame). Off: each frame decodes what it reads.
    bool decodeOnWorker = false;
    // A window (when a display opens) with the renderer and the devices' input; otherwise the
    // null renderer and no devices.
    render::RenderOptions window;
    // A stop signal ends the process even when the frame loop is stuck (StopSignalBackstop): for
    // the game's own process, never for a test that sends itself one.
    bool endOnStopSignal = false;
};

// What the frames of a windowed run cost: each frame's own work (input, update, systems,
// drawing; not the wait for the display) in milliseconds.
struct FrameStats {
    std::vector<float> workMs;
    double Percentile(double p) const { return PercentileOf(workMs, p); }
    // The p-th percentile (0 to 100) of any list of frame times; 0 for none.
    static double PercentileOf(std::vector<float> values, double p);
};

class Host : public PauseSwitch {
public:
    explicit Host(const HostOptions& options);
    ~Host() override;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Engine& GetEngine() { return *engine_; }
    audio::Mixer& GetMixer() { return *mixer_; }
    audio::AudioDevice& GetDevice() { return *device_; }
    tween::TweenManager& GetTweens() { return *tweens_; }
    // Advances the manual clock by one frame step (headless; not while paused) and runs one frame.
    void Step();
    const HostOptions& Options() const { return options_; }
    render::Renderer& GetRenderer() { return *renderer_; }
    const FrameStats& Stats() const { return stats_; }
    // How far the real-time clock is ahead of the sound the device has played (negative: behind),
    // both taken at this moment: the device's last report is carried on by the time since it,
    // as the sound went on playing. False on the manual clock or before the device reports.
    bool ClockAheadOfSound(double& seconds);
    // Written between the next frame's drawing and its showing.
    void RequestScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }

    // The player's pause: the clock, the mixer (every song copy and cue at one sample) and the
    // engine's frame (timed sequences, tweens, systems, updates) stop together and go on together.
    void SetPaused(bool paused) override;
    bool IsPaused() const override { return paused_; }

private:
    void PumpAudio();
    void PumpInput();
    void Show(double frameStart);

    HostOptions options_;
    ManualClock* manualClock_ = nullptr;
    audio::DeviceClock* deviceClock_ = nullptr;
    std::unique_ptr<audio::Mixer> mixer_;
    std::unique_ptr<audio::AudioDevice> device_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<tween::TweenManager> tweens_;
    std::unique_ptr<ui::ButtonInput> buttons_;
    std::unique_ptr<url::UrlOpener> urlOpener_;
    std::unique_ptr<net::RequestBackend> requests_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<input::InputBackend> input_;
    FrameStats stats_;
    std::vector<std::string> screenshots_;
    double nextFrame_ = 0.0;
    bool paused_ = false;
};

}  // namespace platform::host
