#include "platform/host/Host.h"

#include "platform/engine/SystemClock.h"

namespace platform::host {

Host::Host(const HostOptions& options) : options_(options) {
    std::unique_ptr<Clock> clock;
    if (options.headless) {
        auto manual = std::make_unique<ManualClock>(1.0 / options.fps);
        manualClock_ = manual.get();
        clock = std::move(manual);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    engine_ = std::make_unique<Engine>(std::move(clock));
    mixer_ = std::make_unique<audio::Mixer>(options.sampleRate, 2);
    device_ = audio::AudioDevice::Open(*mixer_, !options.headless);
    engine_->GetServices().Provide<audio::Mixer>(mixer_.get());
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
    // Buttons hear the frame's presses and keys before any behaviour updates.
    buttons_ = std::make_unique<ui::ButtonInput>(*engine_);
    engine_->GetServices().Provide<ui::ButtonInput>(buttons_.get());
    engine_->AddHook(Engine::Stage::Input, [this] { buttons_->Route(); });
}

Host::~Host() {
    engine_->GetServices().Provide<audio::Mixer>(nullptr);
    engine_->GetServices().Provide<tween::TweenManager>(nullptr);
    engine_->GetServices().Provide<ui::ButtonInput>(nullptr);
    engine_->GetServices().Provide<url::UrlOpener>(nullptr);
    engine_->GetServices().Provide<net::RequestBackend>(nullptr);
    tweens_->Detach();
    // Objects (and their voices and tweens) go before the mixer and the device.
    engine_.reset();
    tweens_.reset();
    requests_.reset();
    device_.reset();
    mixer_.reset();
}

void Host::PumpAudio() {
    device_->Pump(engine_->GetTime().RealtimeSinceStartupDouble());
    mixer_->BeginFrame();
}

void Host::Step() {
    if (manualClock_) manualClock_->Step();
    engine_->Frame();
}

}  // namespace platform::host
