// LaneInput: the player's lane controls as the game's flow turns them on at the start and off
// at the end. Owned by core, so the flow controller never reaches up into the input handler,
// which implements this and claims its one slot. Leaves out how leans become lanes.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/SingletonSlot.h"

namespace spectrail {

class LaneInput : public platform::Behaviour {
public:
    // The scene's input handler, or none when it has not been made or is gone.
    static LaneInput* I() { return _i.Get(); }

    virtual void EnablePlayerInput() = 0;
    virtual void DisablePlayerInput() = 0;

protected:
    // The handler's one-of-a-kind slot; false (and this copy destroyed) when another holds it.
    bool ClaimLanes() { return _i.Claim(*this); }

private:
    static platform::SingletonSlot<LaneInput> _i;
};

}  // namespace spectrail
