#include "platform/audio/device/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/Mixer.h"

namespace platform::audio {

namespace {

// Small enough for tight timing between a hit and its sound, large enough not to underrun.
constexpr Uint16 BUFFER_FRAMES = 512;

void SDLCALL Pull(void* userdata, Uint8* stream, int bytes) {
    auto* mixer = static_cast<Mixer*>(userdata);
    const int frames = bytes / static_cast<int>(sizeof(float) * mixer->Channels());
    mixer->Render(reinterpret_cast<float*>(stream), frames);
}

// These drivers open without a sound card and play nothing (or write a file).
bool PlaysNothing(const char* driver) {
    const std::string name = driver ? driver : "";
    return name == "dummy" || name == "disk";
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen(Mixer& mixer, std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (PlaysNothing(driver)) {
        reason = std::string("the \"") + driver + "\" audio driver plays nothing";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(mixer.Channels());
    want.samples = BUFFER_FRAMES;
    want.callback = Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes, so the mixer's format holds.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, std::string("SDL ") + (driver ? driver : "")));
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing waits for the callback to return, so the mixer is never used after this.
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::audio
