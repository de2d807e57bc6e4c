// RotationSystem: spins combo notes about their own up axis, as a parallel job.
#pragma once

#include "platform/ecs/SystemBase.h"

namespace spectrail {

class RotationSystem : public platform::ecs::SystemBase {
public:
    RotationSystem() : SystemBase("RotationSystem") {}
    void OnUpdate() override;
    void RunSerial();
};

}  // namespace spectrail
