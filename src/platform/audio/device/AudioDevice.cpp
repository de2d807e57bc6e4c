#include "platform/audio/device/AudioDevice.h"

#include <string>
#include <utility>

#include "platform/audio/device/null/NullAudioDevice.h"
#include "platform/audio/device/sdl/SdlAudioDevice.h"
#include "platform/engine/Log.h"
#if defined(__EMSCRIPTEN__)
#include "platform/audio/device/web/WebAudioDevice.h"
#endif

namespace platform::audio {

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer, bool wantReal) {
    std::shared_ptr<void> leftOpen;
    if (wantReal) {
        std::string reason;
#if defined(__EMSCRIPTEN__)
        // In the browser SDL's device plays through the page, which alone knows when it is heard.
        if (auto device = WebAudioDevice::TryOpen(mixer, reason, leftOpen)) return device;
#else
        if (auto device = SdlAudioDevice::TryOpen(mixer, reason, leftOpen)) return device;
#endif
        // A missing sound card never stops the game: it runs on, silent, on the null device.
        Log::Write("Audio: no sound device (" + reason + "); running without sound");
    }
    return std::make_unique<NullAudioDevice>(mixer, std::move(leftOpen));
}

}  // namespace platform::audio
