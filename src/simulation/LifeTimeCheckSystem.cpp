/*
 * Queues entities whose expiry is at or before the current NoteClock time, then destroys them in
 * one playback after the walk, not during it.
 */
#include "simulation/LifeTimeCheckSystem.h"

#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "simulation/NoteClock.h"

namespace spectrail {

void LifeTimeCheckSystem::OnUpdate() {
    const float now = NoteClock::Now();
    Manager().ForEach<const LifeTimeComponent>([&](platform::ecs::Entity e, const LifeTimeComponent& life) {
        // A NaN expiry never compares as due.
        if (life.Value <= now) buffer_.DestroyEntity(e);
    });
    buffer_.Playback(Manager());
}

}  // namespace spectrail
