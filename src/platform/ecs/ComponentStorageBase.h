// ComponentStorageBase: the sparse set behind every component storage, without the values.
// A dense array of entities in insertion order and a sparse array from entity index to dense
// position; removal swaps the last entry into the hole. Leaves the values to ComponentStorage<T>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/ecs/Entity.h"

namespace platform::ecs {

class ComponentStorageBase {
public:
    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

    virtual ~ComponentStorageBase() = default;

    // Dense position of the entity's entry, or npos. A stale version does not match.
    std::size_t IndexOf(Entity e) const {
        if (e.index >= sparse_.size()) {
            return npos;
        }
        const uint32_t position = sparse_[e.index];
        if (position == kAbsent || entities_[position].version != e.version) {
            return npos;
        }
        return position;
    }
    bool Has(Entity e) const { return IndexOf(e) != npos; }
    std::size_t Size() const { return entities_.size(); }
    bool Empty() const { return entities_.empty(); }
    // Entities in storage order: insertion order, changed only by swap-remove.
    const std::vector<Entity>& Entities() const { return entities_; }

    // Swap-remove: the last entry moves into the removed one's place. False if absent.
    bool Remove(Entity e);
    void Clear();

protected:
    struct Placement {
        std::size_t position;
        bool appended;  // false: the entry already existed and keeps its place
    };
    // Finds or appends the entry for the entity (not null). One entry per index: an entry of
    // an older version of the same index is taken over, as that entity is gone.
    Placement Place(Entity e);

    // The derived storage moves its last value into `position` and drops the last one.
    virtual void SwapRemoveValue(std::size_t position) = 0;
    virtual void ClearValues() = 0;

private:
    static constexpr uint32_t kAbsent = std::numeric_limits<uint32_t>::max();

    std::vector<uint32_t> sparse_;
    std::vector<Entity> entities_;
};

}  // namespace platform::ecs
