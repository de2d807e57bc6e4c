// ComboControl: how the player spends a held multiplier on a combo: the Space key (a pad's X or
// Y) or the on-screen Combo button, while the game runs. The booster bar decides what a press
// gives (a combo, or the miss cue with nothing held). Depends on the engine's input, the game's
// flow (only a running game takes it) and the booster bar.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace spectrail {

class BoosterBar;

class ComboControl : public platform::Behaviour {
public:
    platform::Ref<BoosterBar> booster;

    void Update() override;
    // The entry point of the on-screen Combo button.
    void Press();
};

}  // namespace spectrail
