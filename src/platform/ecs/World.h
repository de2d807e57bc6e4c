// World: an entity store and the systems that run over it, owned by whoever creates it
// (there is no global world). Update(dt) runs every enabled system once, in declared order
// (UpdateBefore / DeclareOrder: first runs before second), otherwise in creation order.
// Depends on EntityManager and SystemBase.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/SystemBase.h"

namespace platform::ecs {

class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    EntityManager& Manager() { return manager_; }
    // The frame time handed to the current (or last) Update, in seconds.
    float DeltaTime() const { return deltaTime_; }

    // Makes the system, binds it to this world and calls its OnCreate.
    template <class S, class... Args>
    S& CreateSystem(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& created = *system;
        created.world_ = this;
        systems_.push_back({std::type_index(typeid(S)), std::move(system)});
        orderDirty_ = true;
        created.OnCreate();
        return created;
    }

    // The first system of type S, or nullptr.
    template <class S>
    S* GetSystem() {
        for (SystemEntry& entry : systems_) {
            if (entry.type == std::type_index(typeid(S))) {
                return static_cast<S*>(entry.system.get());
            }
        }
        return nullptr;
    }

    // Systems of type First run before systems of type Second. May be declared before either
    // exists (a system may declare it in its OnCreate).
    template <class First, class Second>
    void UpdateBefore() {
        typeOrders_.emplace_back(std::type_index(typeid(First)), std::type_index(typeid(Second)));
        orderDirty_ = true;
    }
    void DeclareOrder(SystemBase& first, SystemBase& second);

    // One frame: every enabled system's OnUpdate, in order, then every job finished.
    // A negative or non-finite dt is logged and taken as 0.
    void Update(float dt);

    // The systems in the order Update runs them.
    std::vector<SystemBase*> UpdateOrder();

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<SystemBase> system;
    };

    void SortSystems();
    std::vector<std::pair<std::size_t, std::size_t>> OrderEdges() const;
    void RunSystem(SystemBase& system);

    EntityManager manager_;             // first member: outlives the systems
    std::vector<SystemEntry> systems_;  // creation order
    std::vector<SystemBase*> order_;
    std::vector<std::pair<std::type_index, std::type_index>> typeOrders_;
    std::vector<std::pair<const SystemBase*, const SystemBase*>> systemOrders_;
    bool orderDirty_ = false;
    float deltaTime_ = 0.0f;
};

}  // namespace platform::ecs
