// SongPlayback: what the game's flow and the level set-up need of the song being played: the
// copy the player hears, how far through it is, and the analyser's interval between beats.
// Owned by core so the flow controller reads the song without reaching up to the analyser,
// which implements it. Leaves out the analysis itself.
#pragma once

#include "platform/audio/AudioSource.h"

namespace spectrail {

class SongPlayback {
public:
    virtual ~SongPlayback() = default;

    // The copy of the song the player hears, or none before it is chosen.
    virtual platform::audio::AudioSource* PlayerAudioSource() const = 0;
    // How far the audible copy has played, 0 to 1.
    virtual float Progress() const = 0;
    virtual void SetBeatDelay(float value) = 0;
};

}  // namespace spectrail
