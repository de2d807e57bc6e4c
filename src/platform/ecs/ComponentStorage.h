// ComponentStorage<T>: the values of one component type, packed in the same order as the
// entities of the sparse set beneath, so a pass walks two plain arrays. Usable on its own.
// Components are plain values (trivially copyable); tags are empty structs.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/ecs/ComponentStorageBase.h"

namespace platform::ecs {

template <class T>
class ComponentStorage final : public ComponentStorageBase {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_const_v<T>, "components are plain value records");

public:
    // Adds the entity's value, or overwrites it in place if the entity has one already.
    // Returns the stored value; nullptr (and nothing stored) for the null entity. The pointer
    // lasts until the next add or remove on this storage.
    T* Add(Entity e, const T& value) {
        if (e.IsNull()) {
            return nullptr;
        }
        const Placement placement = Place(e);
        if (placement.appended) {
            values_.push_back(value);
        } else {
            values_[placement.position] = value;
        }
        return &values_[placement.position];
    }

    T* Find(Entity e) {
        const std::size_t i = IndexOf(e);
        return i == npos ? nullptr : &values_[i];
    }
    const T* Find(Entity e) const {
        const std::size_t i = IndexOf(e);
        return i == npos ? nullptr : &values_[i];
    }

    // Values in storage order, parallel to Entities().
    T& ValueAt(std::size_t i) { return values_[i]; }
    const T& ValueAt(std::size_t i) const { return values_[i]; }

private:
    void SwapRemoveValue(std::size_t position) override {
        if (position + 1 != values_.size()) {
            values_[position] = values_.back();
        }
        values_.pop_back();
    }
    void ClearValues() override { values_.clear(); }

    std::vector<T> values_;
};

}  // namespace platform::ecs
