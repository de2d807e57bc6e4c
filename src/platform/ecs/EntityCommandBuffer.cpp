// EntityCommandBuffer: playback against the entity store. It skips commands whose entity
// is gone and otherwise goes through EntityManager's own checks. Depends on EntityManager;
// it makes no changes of its own.
#include "platform/ecs/EntityCommandBuffer.h"

#include "platform/ecs/EntityManager.h"

namespace platform::ecs {

void EntityCommandBuffer::Playback(EntityManager& manager) {
    // Taken out first, so that a buffer recorded into while it plays keeps the new commands.
    std::vector<Command> commands;
    commands.swap(commands_);
    for (const Command& command : commands) {
        if (!manager.Exists(command.entity)) {
            continue;
        }
        switch (command.kind) {
            case Kind::Destroy:
                manager.DestroyEntity(command.entity);
                break;
            case Kind::Remove:
                manager.RemoveComponentOfType(command.type, command.entity);
                break;
            case Kind::Add:
                manager.AddComponentValue(command.entity, command.value);
                break;
        }
    }
}

}  // namespace platform::ecs
