// RunScore: the two numbers of the game in progress that the flow controller stores in the
// song's record when a game ends: the score and the hit percentage. Owned by core, so the flow
// controller never reaches up into scoring, whose run statistics implement this and claim its
// one slot. Leaves out how the numbers are earned.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class RunScore : public platform::Behaviour {
public:
    // The scene's run statistics, or none when they have not been made or are gone.
    static RunScore* I() { return _i.Get(); }

    virtual int Score() const = 0;
    // The hit percentage, 0 to 100.
    virtual float Rate() const = 0;

protected:
    // The statistics' one-of-a-kind slot; false (and this copy destroyed) when another holds it.
    bool ClaimRun() { return _i.Claim(*this); }

private:
    static platform::SingletonSlot<RunScore> _i;
};

}  // namespace spectrail
