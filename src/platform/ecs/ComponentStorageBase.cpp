// ComponentStorageBase: placement and swap-remove of the sparse set. Moving values is left
// to the typed storage through SwapRemoveValue, so entities and values stay in step.
// Depends on Entity only.
#include "platform/ecs/ComponentStorageBase.h"

namespace platform::ecs {

ComponentStorageBase::Placement ComponentStorageBase::Place(Entity e) {
    if (e.index >= sparse_.size()) {
        sparse_.resize(static_cast<std::size_t>(e.index) + 1, kAbsent);
    }
    const uint32_t position = sparse_[e.index];
    if (position != kAbsent) {
        entities_[position] = e;
        return {position, false};
    }
    sparse_[e.index] = static_cast<uint32_t>(entities_.size());
    entities_.push_back(e);
    return {entities_.size() - 1, true};
}

bool ComponentStorageBase::Remove(Entity e) {
    const std::size_t position = IndexOf(e);
    if (position == npos) {
        return false;
    }
    const std::size_t last = entities_.size() - 1;
    SwapRemoveValue(position);
    if (position != last) {
        entities_[position] = entities_[last];
        sparse_[entities_[position].index] = static_cast<uint32_t>(position);
    }
    sparse_[e.index] = kAbsent;
    entities_.pop_back();
    return true;
}

void ComponentStorageBase::Clear() {
    ClearValues();
    entities_.clear();
    sparse_.clear();
}

}  // namespace platform::ecs
