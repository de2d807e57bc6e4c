#include "platform/audio/device/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "platform/audio/AudioClip.h"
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
    SDL_AudioSpec have{};
    // A small buffer where the driver grants it, the safe size where it gives another.
    device->id_ = device->OpenAudio(CardRate(mixer), SMALL_BUFFER_FRAMES, have);
    if (device->id_ != 0 && have.samples != SMALL_BUFFER_FRAMES) {
        SDL_CloseAudioDevice(device->id_);
        device->id_ = device->OpenAudio(CardRate(mixer), BUFFER_FRAMES, have);
    }
    if (device->id_ == 0) {
        reason = SDL_GetError();
        leftOpen = std::move(audio);
        device->audio_.reset();
        return nullptr;
    }
    device->name_ = std::string("SDL ") + (driver ? driver : "");
    // The card plays at its own rate and the mixer renders there: SDL converts no rate, and a
    // clip not at it is resampled once, by the game, when it is loaded or set on a source.
    mixer.FollowDeviceRate(have.freq);
    device->buffer_ = have.samples;
    device->queued_ = DriverQueueFrames(driver ? driver : "", have.samples);
    mixer.SetOutputLatency(static_cast<double>(device->buffer_ + device->queued_) / have.freq);
    mixer.SetDecodesAhead(true);
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

int SdlAudioDevice::DriverQueueFrames(const std::string& driver, int bufferFrames) {
    // ALSA: SDL makes the period one buffer and the ring the fewest periods the card takes from
    // two up (two on every card that takes two), and its thread keeps that ring full.
    if (driver == "alsa") return ALSA_PERIODS * bufferFrames;
    // PulseAudio: SDL asks the server for a target length of one buffer. PipeWire: the graph
    // plays the quantum it pulled in the next cycle.
    if (driver == "pulseaudio" || driver == "pipewire") return bufferFrames;
    // The disk driver writes each buffer as it is handed over; anything else tells nothing.
    return 0;
}

uint32_t SdlAudioDevice::OpenAudio(int rate, int frames, SDL_AudioSpec& have) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer_.Channels());
    want.samples = static_cast<Uint16>(frames);
    want.callback = Pull;
    want.userdata = this;
    have = SDL_AudioSpec{};
    // The card's own rate and the driver's own buffer size are taken as they come: the mixer
    // follows the rate, so nothing is resampled twice, and a buffer SDL had to cut up would
    // queue sound nobody counts. The sample format SDL may convert (float to the card's).
    const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, allowed);
}

int SdlAudioDevice::CardRate(const Mixer& mixer) {
    // A rate named for SDL is the player's choice; SDL reads it when asked for rate 0.
    if (const char* named = SDL_getenv("SDL_AUDIO_FREQUENCY"); named && std::atoi(named) > 0) return 0;
    // The sound server's own rate (PulseAudio, PipeWire); ALSA and the disk driver tell none and
    // take the mixer's clip rate, ALSA's nearest one the hardware plays, the browser's its own.
    SDL_AudioSpec spec{};
    char* name = nullptr;
    const bool told = SDL_GetDefaultAudioInfo(&name, &spec, 0) == 0;
    SDL_free(name);
    if (told && AudioClip::IsSupportedRate(spec.freq)) return spec.freq;
    return mixer.ClipRate();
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
    // On a driver that queues more behind the buffer, that much more is still to come out.
    const int64_t played = paused ? rendered : std::max<int64_t>(0, rendered - frames - queued_);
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
