// RenderLink: which entity template an entity was made from, so a renderer can look up the
// look (mesh, colour) that belongs to that template. Every template carries one with its own
// id, so every instance gets it. The renderer itself is not part of this module.
#pragma once

#include <cstdint>

namespace platform::ecs {

struct RenderLink {
    int32_t templateId = -1;
};

}  // namespace platform::ecs
