#include "platform/host/Host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/engine/CloseGuard.h"
#include "platform/engine/Log.h"
#include "platform/engine/PauseSwitch.h"
#include "platform/engine/SystemClock.h"
#include "platform/host/BrowserPage.h"
#include "platform/host/FrameLoop.h"
#include "platform/host/StopSignalBackstop.h"
#include "platform/render/sdl/SdlRenderer.h"
#include "platform/ui/VibrationDevice.h"

namespace platform::host {

namespace {
double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Host::Host(const HostOptions& options) : options_(options) {
    mixer_ = std::make_unique<audio::Mixer>(options.sampleRate, 2);
    mixer_->SetStreamAfterSeconds(options.streamAfterSeconds);
    device_ = audio::AudioDevice::Open(*mixer_, !options.headless);
    if (options.decodeOnWorker && !mixer_->DecodesAhead()) {
        mixer_->SetStreamDecoding(audio::Mixer::StreamDecoding::AheadWaited);
    }
    std::unique_ptr<Clock> clock;
    if (options.headless) {
        auto manual = std::make_unique<ManualClock>(1.0 / options.fps);
        manualClock_ = manual.get();
        clock = std::move(manual);
    } else {
        // One clock for sound and game: real time is the time of the sound the card has played.
        auto following = std::make_unique<audio::DeviceClock>(*device_);
        deviceClock_ = following.get();
        clock = std::move(following);
    }
    engine_ = std::make_unique<Engine>(std::move(clock));
    engine_->GetServices().Provide<audio::Mixer>(mixer_.get());
    engine_->GetServices().Provide<PauseSwitch>(this);
    tweens_ = std::make_unique<tween::TweenManager>();
    tweens_->Attach(*engine_);
    engine_->GetServices().Provide<tween::TweenManager>(tweens_.get());
    // Links open in the desktop's browser when there is a window to come back to.
    urlOpener_ = url::UrlOpener::Open(!options.headless);
    engine_->GetServices().Provide<url::UrlOpener>(urlOpener_.get());
    // Headless runs load files too, so a cover or clip fails or loads there as in the window.
    requests_ = net::RequestBackend::Open();
    engine_->GetServices().Provide<net::RequestBackend>(requests_.get());
    // Sound advances first in the frame, so every part of the frame sees the song where the
    // clock says it is.
    engine_->AddHook(Engine::Stage::Input, [this] { PumpAudio(); });
    renderer_ = render::Renderer::Open(options.window);
    // A scene built before the first frame (a song played straight from the command line) lays
    // itself out for the window it will be drawn in, upright or wide.
    engine_->GetInput().SetScreenSize(renderer_->DrawableSize());
    auto* sdl = dynamic_cast<render::SdlRenderer*>(renderer_.get());
    input_ = input::InputBackend::Open(sdl ? sdl->Window() : nullptr);
    if (ui::VibrationDevice* rumble = input_->Rumble()) engine_->GetServices().Provide<ui::VibrationDevice>(rumble);
    engine_->AddHook(Engine::Stage::Input, [this] { PumpInput(); });
    engine_->AddHook(Engine::Stage::Render, [this] { renderer_->Draw(*engine_); });
    // Buttons hear the frame's presses and keys before any behaviour updates.
    buttons_ = std::make_unique<ui::ButtonInput>(*engine_);
    engine_->GetServices().Provide<ui::ButtonInput>(buttons_.get());
    engine_->AddHook(Engine::Stage::Input, [this] { buttons_->Route(); });
    // SDL's stop-signal handlers are in place now; a stop signal must end the process even when
    // the frame loop is stuck and never hears SDL's quit.
    if (options.endOnStopSignal) StopSignalBackstop::Install();
    BrowserPage::Watch(engine_.get());
}

Host::~Host() {
    BrowserPage::Watch(nullptr);
    engine_->GetServices().Provide<audio::Mixer>(nullptr);
    engine_->GetServices().Provide<PauseSwitch>(nullptr);
    engine_->GetServices().Provide<tween::TweenManager>(nullptr);
    engine_->GetServices().Provide<ui::ButtonInput>(nullptr);
    engine_->GetServices().Provide<url::UrlOpener>(nullptr);
    engine_->GetServices().Provide<net::RequestBackend>(nullptr);
    engine_->GetServices().Provide<ui::VibrationDevice>(nullptr);
    tweens_->Detach();
    // Objects (and their voices and tweens) go before the mixer and the device; the clock that
    // reads the device goes with the engine.
    engine_.reset();
    tweens_.reset();
    requests_.reset();
    // The window goes first: closing the sound may wait for the driver's threads.
    input_.reset();
    renderer_.reset();
    device_.reset();
    mixer_.reset();
}

void Host::PumpAudio() {
    device_->Pump(engine_->GetTime().RealtimeSinceStartupDouble());
    mixer_->BeginFrame();
}

void Host::PumpInput() {
    Input& input = engine_->GetInput();
    input.SetScreenSize(renderer_->DrawableSize());
    const input::WindowEvents events = input_->Pump(input);
    // SIGTERM, SIGINT, the desktop logging out or the window destroyed from outside: nobody is
    // there to answer a dialog.
    if (events.quit || renderer_->WindowGone()) engine_->Quit();
    if (events.closeClicked && !events.quit) {
        // A screen that asks first (the quit dialog) answers the close button; else it quits.
        if (auto* guard = engine_->GetServices().Get<CloseGuard>()) {
            guard->OnCloseRequested();
        } else {
            engine_->Quit();
        }
    }
    if (events.toggleFullscreen) renderer_->SetFullscreen(!renderer_->Fullscreen());
    // A player who looks away from the window is not playing: the scene that can wait for them
    // (a running game) pauses. Pausing here would freeze a menu with nothing on it to resume.
    if (events.focusLost) engine_->GetInput().SetFocusLost();
}

double FrameStats::PercentileOf(std::vector<float> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t i = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::min(i == 0 ? 0 : i - 1, values.size() - 1)];
}

// The frame is shown after its own work is timed. Frames are paced to the frame rate when the
// display did not wait (no vsync, a virtual screen), so the game does not spin a core drawing
// frames nobody sees; a behind frame is not made up for.
void Host::Show(double frameStart) {
    for (const std::string& path : screenshots_) renderer_->SaveScreenshot(path);
    screenshots_.clear();
    const double done = WallSeconds();
    if (renderer_->Name() != std::string("null"))
        stats_.workMs.push_back(static_cast<float>((done - frameStart) * 1000.0));
    renderer_->Present();
    // A display's vsync has already waited here; Xvfb's and the dummy driver's do not. In the
    // browser the page's animation frames call each frame: sleeping would only block the page.
    if (FrameLoop::PacedByDisplay()) return;
    const double step = 1.0 / options_.fps;
    nextFrame_ = std::max(nextFrame_ + step, done - step);
    const double wait = nextFrame_ - WallSeconds();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void Host::Step() {
    if (manualClock_) {
        if (!paused_) manualClock_->Step();
        engine_->Frame();
        return;
    }
    const double start = WallSeconds();
    engine_->Frame();
    Show(start);
}

bool Host::ClockAheadOfSound(double& seconds) {
    double played = 0.0;
    double at = 0.0;
    if (!deviceClock_ || !device_->PlayedSeconds(played, at)) return false;
    const double clock = deviceClock_->Now();
    // A report is as old as the buffer it came with: compared as it stands it would put the
    // clock ahead by anything up to a buffer's length (more when callbacks come in pairs).
    if (!paused_) played += std::max(0.0, SystemClock::Seconds() - at);
    seconds = clock - played;
    return true;
}

void Host::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // The mixer first: on a real card the song stops at the next buffer, and the clock then
    // freezes at the sound that has left.
    mixer_->SetPaused(paused);
    if (deviceClock_) deviceClock_->SetPaused(paused);
    engine_->SetPaused(paused);
    char line[64];
    std::snprintf(line, sizeof line, "%s at %.3f s", paused ? "Paused" : "Resumed",
                  engine_->GetTime().RealtimeSinceStartupDouble());
    Log::Write(line);
}

}  // namespace platform::host
