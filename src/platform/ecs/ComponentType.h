// ComponentType: a cheap identity for a component type, compared by one pointer, with a
// readable name for log lines. Used to find a type's storage and to describe what a job
// reads and writes. Depends on the standard library only; holds no mutable state.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

namespace platform::ecs {

class ComponentType {
public:
    // "No type": what an empty command or value carries.
    ComponentType() = default;

    template <class T>
    static ComponentType Of() {
        using Plain = std::remove_cv_t<T>;
        return ComponentType(&Key<Plain>::value, typeid(Plain));
    }

    bool IsNone() const { return key_ == nullptr; }
    // The type's name without namespaces, e.g. "Translation".
    std::string Name() const;

    friend bool operator==(const ComponentType& a, const ComponentType& b) { return a.key_ == b.key_; }

private:
    // One constant per type; its address is the identity. An inline variable has exactly one
    // address in the program, unlike type_info objects, which may need a string compare.
    template <class T>
    struct Key {
        static constexpr char value = 0;
    };

    ComponentType(const void* key, const std::type_info& info) : key_(key), info_(&info) {}

    const void* key_ = nullptr;
    const std::type_info* info_ = nullptr;
};

}  // namespace platform::ecs
