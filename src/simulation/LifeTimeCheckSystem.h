// LifeTimeCheckSystem: removes notes whose expiry time has come. Expiry is silent: a missed
// note travels past the player and goes here, without counting as anything.
#pragma once

#include "platform/ecs/EntityCommandBuffer.h"
#include "platform/ecs/SystemBase.h"

namespace spectrail {

class LifeTimeCheckSystem : public platform::ecs::SystemBase {
public:
    LifeTimeCheckSystem() : SystemBase("LifeTimeCheckSystem") { SetAlwaysSynchronize(true); }
    void OnUpdate() override;

private:
    // Emptied by every playback; one pass's worth of commands at a time.
    platform::ecs::EntityCommandBuffer buffer_;
};

}  // namespace spectrail
