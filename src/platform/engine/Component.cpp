/*
 * Reaches the transform and the engine through object_, which must be set first.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Object.h"

namespace platform {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

Engine& Component::GetEngine() const { return object_->GetEngine(); }

}  // namespace platform
