#include "platform/audio/device/null/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Mixer.h"

namespace platform::audio {

namespace {

// Clocks that add up 1/60 s steps land a hair below whole frames (0.1 s * 44100 = 4409.9999...);
// without this nudge every such step would lose a frame to floor.
constexpr double FRAME_EPSILON = 1e-6;
// Render in bounded steps: Render takes an int frame count.
constexpr int64_t MAX_STEP = 1 << 20;

}  // namespace

void NullAudioDevice::Pump(double realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds <= 0.0) return;
    const int64_t target = static_cast<int64_t>(std::floor(realSeconds * mixer_.SampleRate() + FRAME_EPSILON));
    while (rendered_ < target) {
        const int step = static_cast<int>(std::min(target - rendered_, MAX_STEP));
        mixer_.Render(nullptr, step);
        rendered_ += step;
    }
}

}  // namespace platform::audio
