// Entity: the handle of one thing in the entity world. An index into the entity store plus the
// version that index had when the entity was made, so a stale handle never reaches a newer
// entity that reuses the index. A plain value; depends on nothing but <cstdint>.
#pragma once

#include <cstdint>
#include <limits>

namespace platform::ecs {

struct Entity {
    static constexpr uint32_t kNullIndex = std::numeric_limits<uint32_t>::max();

    uint32_t index = kNullIndex;
    uint32_t version = 0;

    // The handle of no entity: what a failed creation returns. It never exists.
    static constexpr Entity Null() { return Entity{}; }
    constexpr bool IsNull() const { return index == kNullIndex; }

    friend constexpr bool operator==(Entity, Entity) = default;
};

}  // namespace platform::ecs
