// Autoplay: a stand-in player for headless games. It touches only what a player has: the
// keyboard axis, or the side controls in touch mode. `perfect` plans its leans from the notes
// on the track, `idle` never touches anything, `random` leans at random from a seed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Random.h"

namespace platform {
class Engine;
}

namespace spectrail::app {

class Autoplay {
public:
    enum class Mode { Perfect, Idle, Random };
    static bool ParseMode(const std::string& name, Mode& out);

    Autoplay(Mode mode, uint64_t seed, bool combo = false) : mode_(mode), random_(seed), combo_(combo) {}
    // Plays before every frame's updates, so a lean made for a frame counts in that frame.
    void Attach(platform::Engine& engine);

private:
    void BeforeFrame(platform::Engine& engine);
    int PlanPerfect(float now, float frameStep);
    int PlanRandom(float now);
    void Lean(platform::Engine& engine, int lane, float now);
    void PressComboWhenHeld(platform::Engine& engine);
    bool Armed(int lane, float at) const;

    Mode mode_;
    platform::Random random_;
    int lane_ = 1;
    std::array<float, 3> entered_{-1e9f, 0.0f, -1e9f};
    float holdUntil_ = 0.0f;
    bool combo_ = false;
};

}  // namespace spectrail::app
