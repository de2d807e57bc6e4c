// MoveForwardSystem: carries every note toward the player along the world's forward axis at
// its own speed, as a parallel job over the notes' positions. The spin of a combo note never
// bends the path: orientation is read, not used for the direction.
#pragma once

#include "platform/ecs/SystemBase.h"

namespace spectrail {

class MoveForwardSystem : public platform::ecs::SystemBase {
public:
    MoveForwardSystem() : SystemBase("MoveForwardSystem") {}
    void OnUpdate() override;
    // The same pass on this thread, for the benchmark's serial figure.
    void RunSerial();
};

}  // namespace spectrail
