// SystemBase: the world's services (entity store, frame time), reached through the world
// that created the system. Depends on World; it holds no state of its own beyond what the
// header declares.
#include "platform/ecs/SystemBase.h"

#include "platform/ecs/World.h"

namespace platform::ecs {

EntityManager& SystemBase::Manager() const { return world_->Manager(); }

float SystemBase::DeltaTime() const { return world_->DeltaTime(); }

}  // namespace platform::ecs
