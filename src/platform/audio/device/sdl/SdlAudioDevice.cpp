#include "platform/audio/device/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"
#include "platform/engine/SystemClock.h"

namespace platform::audio {

namespace {

void SDLCALL Pull(void* userdata, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(userdata);
    device->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

// SDL's dummy driver opens without a sound card and plays nothing, on no clock worth following.
bool PlaysNothing(const char* driver) { return driver && std::string(driver) == "dummy"; }

// SDL's audio, initialised without a device, quit when the last holder lets go.
struct InitialisedAudio {
    ~InitialisedAudio() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
};

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen(Mixer& mixer, std::string& reason,
                                                        std::shared_ptr<void>& leftOpen) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    std::shared_ptr<void> audio = std::make_shared<InitialisedAudio>();
    const char* driver = SDL_GetCurrentAudioDriver();
    if (PlaysNothing(driver)) {
        reason = std::string("the \"") + driver + "\" audio driver plays nothing";
        leftOpen = std::move(audio);
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer));
    device->audio_ = audio;
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer.Channels());
    want.samples = BUFFER_FRAMES;
    want.callback = Pull;
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so the mixer's format holds.
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->id_ == 0) {
        reason = SDL_GetError();
        leftOpen = std::move(audio);
        device->audio_.reset();
        return nullptr;
    }
    device->name_ = std::string("SDL ") + (driver ? driver : "");
    // SDL 2 reports no latency of its own beyond the buffer it was given: one buffer is always
    // queued between the mixer and the card.
    mixer.SetOutputLatency(static_cast<double>(have.samples) / have.freq);
    mixer.SetDecodesAhead(true);
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for the callback to return, so the mixer is never used after this.
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    // audio_ then quits SDL's audio, when no failed probe's holder shares it.
}

void SdlAudioDevice::Fill(float* out, int samples) {
    const int frames = samples / mixer_.Channels();
    const bool paused = mixer_.IsPaused();
    mixer_.Render(out, frames);
    // What the card has played: everything rendered but the buffer just handed over, which it
    // plays from now on. A paused mixer hands over silence, so all the song rendered so far is out.
    const int64_t rendered = mixer_.DspFrame();
    const int64_t played = paused ? rendered : rendered - frames;
    const double now = SystemClock::Seconds();
    std::lock_guard lock(reportMutex_);
    played_ = static_cast<double>(played) / mixer_.SampleRate();
    playedAt_ = now;
    reported_ = true;
}

bool SdlAudioDevice::PlayedSeconds(double& played, double& atSystemSeconds) const {
    std::lock_guard lock(reportMutex_);
    if (!reported_) return false;
    played = played_;
    atSystemSeconds = playedAt_;
    return true;
}

}  // namespace platform::audio
