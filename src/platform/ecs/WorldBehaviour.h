// WorldBehaviour: puts an entity world into a scene. While its object lives, the world is the
// engine's default world (found through the engine's services) and runs its systems once per
// frame at the systems' place in the frame, with the frame's scaled delta time.
#pragma once

#include "platform/ecs/World.h"
#include "platform/engine/Behaviour.h"

namespace platform::ecs {

class WorldBehaviour : public Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    World& GetWorld() { return world_; }

private:
    World world_;
    int hook_ = 0;
};

}  // namespace platform::ecs
