// EntityTemplate: one stored value per component type.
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
