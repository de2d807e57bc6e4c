// Translation: the built-in position component, in world units. Systems move entities by
// writing it; a renderer reads it. Depends on glm only.
#pragma once

#include <glm/vec3.hpp>

namespace platform::ecs {

struct Translation {
    glm::vec3 Value{0.0f};
};

}  // namespace platform::ecs
