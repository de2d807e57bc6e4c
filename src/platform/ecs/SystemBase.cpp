// SystemBase: the world's services, reached through the owning world.
#include "platform/ecs/SystemBase.h"

#include "platform/ecs/World.h"

namespace platform::ecs {

EntityManager& SystemBase::Manager() const {
    return world_->Manager();
}

float SystemBase::DeltaTime() const {
    return world_->DeltaTime();
}

}  // namespace platform::ecs
