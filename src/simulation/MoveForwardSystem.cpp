/*
 * Moves tagged entities along z by their speed times the frame's time. The parallel and the serial
 * pass share one Step, so both do the same arithmetic.
 */
#include "simulation/MoveForwardSystem.h"

#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"

namespace spectrail {

namespace {
struct Step {
    float dt;
    void operator()(const MoveForwardTag&, platform::ecs::Translation& position, const MoveSpeed& speed,
                    const platform::ecs::Rotation&) const {
        // At speed 10 and dt 0.02, z grows by 0.2. Only the entity's own position is written, so
        // the order of entities does not matter.
        position.Value.z += speed.Value * dt;
    }
};
}  // namespace

void MoveForwardSystem::OnUpdate() {
    Manager()
        .ScheduleParallel<const MoveForwardTag, platform::ecs::Translation, const MoveSpeed,
                          const platform::ecs::Rotation>(Step{DeltaTime()});
}

void MoveForwardSystem::RunSerial() {
    Manager()
        .RunSerial<const MoveForwardTag, platform::ecs::Translation, const MoveSpeed, const platform::ecs::Rotation>(
            Step{DeltaTime()});
}

}  // namespace spectrail
