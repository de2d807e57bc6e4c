// Translation: the built-in position component, in world units. Systems move entities by
// writing it, and a renderer reads it. Zero by default. Depends on glm only; scale is left
// out because no system here uses it.
#pragma once

#include <glm/vec3.hpp>

namespace platform::ecs {

struct Translation {
    glm::vec3 Value{0.0f};
};

}  // namespace platform::ecs
