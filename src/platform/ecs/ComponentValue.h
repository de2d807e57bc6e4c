// ComponentValue: one component value with its type erased, so that templates and command
// buffers can hold values of any component type in one list. It knows how to make a storage
// for its type and how to put a copy of itself into one. Depends on ComponentStorage.
#pragma once

#include <any>
#include <memory>

#include "platform/ecs/ComponentStorage.h"
#include "platform/ecs/ComponentType.h"

namespace platform::ecs {

class ComponentValue {
public:
    // The empty value: carries no type and adds nothing.
    ComponentValue() = default;

    template <class T>
    static ComponentValue Of(const T& value) {
        ComponentValue v;
        v.type_ = ComponentType::Of<T>();
        v.value_ = value;
        v.addTo_ = &AddTyped<T>;
        v.makeStorage_ = &MakeTyped<T>;
        return v;
    }

    ComponentType Type() const { return type_; }
    bool IsEmpty() const { return type_.IsNone(); }

    // A new, empty storage for this value's type (nullptr for the empty value).
    std::unique_ptr<ComponentStorageBase> MakeStorage() const { return makeStorage_ ? makeStorage_() : nullptr; }
    // Adds a copy to `storage`, which must be the storage of Type().
    void AddTo(ComponentStorageBase& storage, Entity e) const {
        if (addTo_) {
            addTo_(storage, e, value_);
        }
    }

private:
    template <class T>
    static void AddTyped(ComponentStorageBase& storage, Entity e, const std::any& value) {
        static_cast<ComponentStorage<T>&>(storage).Add(e, std::any_cast<const T&>(value));
    }
    template <class T>
    static std::unique_ptr<ComponentStorageBase> MakeTyped() {
        return std::make_unique<ComponentStorage<T>>();
    }

    ComponentType type_;
    std::any value_;
    void (*addTo_)(ComponentStorageBase&, Entity, const std::any&) = nullptr;
    std::unique_ptr<ComponentStorageBase> (*makeStorage_)() = nullptr;
};

}  // namespace platform::ecs
