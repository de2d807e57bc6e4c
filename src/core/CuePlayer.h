// CuePlayer: plays a sound cue once, as a one-shot sound at a volume (scaled by the player's
// effects volume), on the engine's mixer.
// What it played is remembered by the shared asset holder that owns the cues, so the
// headless front end and tests can tell which cues a game gave and how loudly.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace spectrail {

class CuePlayer {
public:
    struct Played {
        std::string_view clip;  // the clip's own name, which lives as long as the cue set
        float volume;
    };

    // Plays nothing (but still records) when there is no mixer or no clip.
    static void Play(const std::shared_ptr<platform::audio::AudioClip>& clip, float volume = 1.0f);

    static const std::vector<Played>& History();
    static void ClearHistory();
};

}  // namespace spectrail
