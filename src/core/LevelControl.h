// LevelControl: the note generator as the game's flow and the level set-up drive it: turned on
// and off, given the difficulty's note speed, asked for the song it plays. Owned by core, so
// those two never reach up into the generator, which implements this and claims its one slot.
// Leaves out how notes are made.
#pragma once

#include "core/SongPlayback.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class LevelControl : public platform::Behaviour {
public:
    // The scene's note generator, or none when it has not been made or is gone.
    static LevelControl* I() { return _i.Get(); }

    virtual void EnableLevelGenerater() = 0;
    virtual void DisableLevelGenerater() = 0;
    virtual void SetNoteSpeed(float value) = 0;
    // The analysed and audible song, or none before the analyser is placed.
    virtual SongPlayback* Playback() const = 0;

protected:
    // The generator's one-of-a-kind slot; false (and this copy destroyed) when another holds it.
    bool ClaimLevel() { return _i.Claim(*this); }

private:
    static platform::SingletonSlot<LevelControl> _i;
};

}  // namespace spectrail
