// PopupPlayer: something on screen that shows a short message when told to (a streak
// milestone, the running combo tally). Scoring decides what to say; the pop-up pools that fly
// the words in are drawn above it and implement this, so scoring never reaches up to them.
// Leaves out how the message moves: each pool has its own motion.
#pragma once

#include <string_view>

#include "platform/engine/Behaviour.h"

namespace spectrail {

class PopupPlayer : public platform::Behaviour {
public:
    // Shows one message, or drops it when the player has no room left for it.
    virtual void Play(std::string_view text) = 0;
};

}  // namespace spectrail
