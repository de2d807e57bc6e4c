// EntityTemplate: one stored value per component type, replaced in place when the same type
// is stored again. Building templates (and their ids) is EntityManager's job; converting
// scene objects into them is not this file's.
#include "platform/ecs/EntityTemplate.h"

namespace platform::ecs {

void EntityTemplate::Put(ComponentValue value) {
    for (ComponentValue& stored : components_) {
        if (stored.Type() == value.Type()) {
            stored = std::move(value);
            return;
        }
    }
    components_.push_back(std::move(value));
}

}  // namespace platform::ecs
