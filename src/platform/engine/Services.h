// Services: the engine-wide services that modules provide (the mixer, the tween manager,
// the entity world, input), found by type. The engine stores them without knowing them;
// whoever provides a service owns it and withdraws it before it goes.
#pragma once

#include <map>
#include <typeindex>

namespace platform {

class Services {
public:
    template <class T>
    void Provide(T* service) {
        if (service) {
            entries_[std::type_index(typeid(T))] = service;
        } else {
            entries_.erase(std::type_index(typeid(T)));
        }
    }
    template <class T>
    T* Get() const {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it == entries_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    std::map<std::type_index, void*> entries_;
};

}  // namespace platform
