// EntityTemplate: an id and a list of component values to copy into every entity made from
// it. Built once (EntityManager::CreateTemplate, then AddToTemplate per component) and
// instantiated many times. Converting engine scene objects into templates is left to the game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ecs/ComponentValue.h"

namespace platform::ecs {

class EntityManager;

class EntityTemplate {
public:
    static constexpr int32_t kNullId = -1;

    // The null template: instantiating it makes no entity.
    EntityTemplate() = default;

    int32_t Id() const { return id_; }
    bool IsNull() const { return id_ == kNullId; }
    // The stored values, one per type, in the order their types were first added.
    const std::vector<ComponentValue>& Components() const { return components_; }
    std::size_t ComponentCount() const { return components_.size(); }

private:
    friend class EntityManager;

    explicit EntityTemplate(int32_t id) : id_(id) {}
    // Stores the value; a value of the same type is replaced in its place.
    void Put(ComponentValue value);

    int32_t id_ = kNullId;
    std::vector<ComponentValue> components_;
};

}  // namespace platform::ecs
