// Rotation: the built-in orientation component, a unit quaternion (glm's x, y, z, w members),
// identity by default so that a freshly added rotation leaves the look unturned.
// Depends on glm only.
#pragma once

#include <glm/gtc/quaternion.hpp>

namespace platform::ecs {

struct Rotation {
    glm::quat Value = glm::identity<glm::quat>();
};

}  // namespace platform::ecs
