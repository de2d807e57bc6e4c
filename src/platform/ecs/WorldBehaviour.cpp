/*
 * Ties an entity world to its object's lifetime, from Awake to OnDestroy.
 */
#include "platform/ecs/WorldBehaviour.h"

#include "platform/engine/Engine.h"

namespace platform::ecs {

void WorldBehaviour::Awake() {
    Engine& engine = GetEngine();
    engine.GetServices().Provide<World>(&world_);
    hook_ = engine.AddHook(Engine::Stage::Systems, [this, &engine] { world_.Update(engine.GetTime().DeltaTime()); });
}

void WorldBehaviour::OnDestroy() {
    Engine& engine = GetEngine();
    engine.RemoveHook(hook_);
    // Withdrawn only while this world is the one provided, so another provided since stays in
    // place.
    if (engine.GetServices().Get<World>() == &world_) engine.GetServices().Provide<World>(nullptr);
}

}  // namespace platform::ecs
