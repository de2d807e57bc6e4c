// EntityCommandBuffer: structural changes recorded during a pass and made afterwards, on the
// main thread, by Playback. A pass must not change the set of entities it is walking. Commands
// run in recorded order; a command whose entity is gone by then is skipped. Record from one
// thread at a time: a parallel job does not get a buffer.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/ComponentValue.h"
#include "platform/ecs/Entity.h"

namespace platform::ecs {

class EntityManager;

class EntityCommandBuffer {
public:
    void DestroyEntity(Entity e) { commands_.push_back({Kind::Destroy, e, {}, {}}); }

    template <class T>
    void RemoveComponent(Entity e) {
        RemoveComponentOfType(ComponentType::Of<T>(), e);
    }
    template <class T>
    void AddComponent(Entity e, const T& value = {}) {
        AddComponentValue(e, ComponentValue::Of(value));
    }

    // The same two commands with the type erased.
    void RemoveComponentOfType(ComponentType type, Entity e) { commands_.push_back({Kind::Remove, e, type, {}}); }
    void AddComponentValue(Entity e, ComponentValue value) {
        commands_.push_back({Kind::Add, e, value.Type(), std::move(value)});
    }

    // Makes the recorded changes and empties the buffer.
    void Playback(EntityManager& manager);

    std::size_t Size() const { return commands_.size(); }
    bool Empty() const { return commands_.empty(); }

private:
    enum class Kind { Destroy, Remove, Add };
    struct Command {
        Kind kind;
        Entity entity;
        ComponentType type;
        ComponentValue value;
    };

    std::vector<Command> commands_;
};

}  // namespace platform::ecs
