// Object: a scene object. It has a name, an active flag, a transform with parent and children,
// and components. Objects are made and destroyed through the Engine, which owns them;
// destroying one takes effect at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace platform {

class Engine;

class Object {
public:
    Object(Engine& engine, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Engine& GetEngine() const { return engine_; }
    Object* Parent() const;

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    // Activating wakes behaviours that were made while the object was inactive.
    void SetActive(bool active);

    // Destroy has been asked for; the object goes at the end of the frame.
    bool IsDestroyed() const { return destroyRequested_; }
    bool Persistent() const { return persistent_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        if constexpr (std::is_base_of_v<Behaviour, T>) Register(component);
        return component;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren() const {
        if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.Children()) {
            if (T* found = child->GetObject().GetComponentInChildren<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    const LifeToken& Life() const { return life_; }
    LifeToken& Life() { return life_; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);
    void Register(Behaviour& behaviour);
    void WakeBehaviours();
    // Tells awake behaviours of this object and its active children that they went on or off.
    void NotifyActivation(bool active);

    Engine& engine_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    LifeToken life_;
};

}  // namespace platform
