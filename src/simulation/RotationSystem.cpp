#include "simulation/RotationSystem.h"

#include <cmath>

#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Rotation.h"

namespace spectrail {

namespace {
// Normalise, then multiply on the right by the turn about y, so the note turns about its own
// up axis whatever its orientation.
struct Spin {
    float dt;
    void operator()(platform::ecs::Rotation& rotation, const RotationSpeed& speed) const {
        glm::quat& q = rotation.Value;
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        if (length > 0.0f) {
            q.x /= length;
            q.y /= length;
            q.z /= length;
            q.w /= length;
        }
        const float a = speed.Value * dt;
        const float sn = std::sin(a * 0.5f);
        const float cs = std::cos(a * 0.5f);
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        q.x = x * cs - z * sn;
        q.y = y * cs + w * sn;
        q.z = z * cs + x * sn;
        q.w = w * cs - y * sn;
    }
};
}  // namespace

void RotationSystem::OnUpdate() {
    Manager().ScheduleParallel<platform::ecs::Rotation, const RotationSpeed>(Spin{DeltaTime()});
}

void RotationSystem::RunSerial() {
    Manager().RunSerial<platform::ecs::Rotation, const RotationSpeed>(Spin{DeltaTime()});
}

}  // namespace spectrail
