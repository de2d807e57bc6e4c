// World: ordering the systems (a stable topological sort that falls back to creation order
// on a cycle) and running one frame. Depends on EntityManager, SystemBase and the engine's Log.
// Hooking the world into the engine's frame is left to the caller.
#include "platform/ecs/World.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace platform::ecs {

World::~World() {
    // Jobs may still reference systems; OnDestroy may still use the entity store.
    manager_.CompleteAllJobs();
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) {
        it->system->OnDestroy();
    }
}

void World::DeclareOrder(SystemBase& first, SystemBase& second) {
    systemOrders_.emplace_back(&first, &second);
    orderDirty_ = true;
}

void World::Update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        platform::Log::Write("World: frame time " + std::to_string(dt) + " is not a valid duration; 0 used");
        dt = 0.0f;
    }
    deltaTime_ = dt;
    if (orderDirty_) {
        SortSystems();
    }
    // The order is only re-sorted here, before the frame: a system created during the frame
    // joins it from the next frame on, and walking it needs no copy.
    for (std::size_t i = 0; i < order_.size(); ++i) {
        if (order_[i]->Enabled()) {
            RunSystem(*order_[i]);
        }
    }
    manager_.CompleteAllJobs();
}

void World::RunSystem(SystemBase& system) {
    if (system.AlwaysSynchronize()) {
        manager_.CompleteAllJobs();
    }
    // One failing system must not take the frame down with it.
    try {
        system.OnUpdate();
    } catch (const std::exception& e) {
        platform::Log::Write("World: system " + system.Name() + " failed: " + e.what());
    } catch (...) {
        platform::Log::Write("World: system " + system.Name() + " failed");
    }
}

std::vector<SystemBase*> World::UpdateOrder() {
    if (orderDirty_) {
        SortSystems();
    }
    return order_;
}

std::vector<std::pair<std::size_t, std::size_t>> World::OrderEdges() const {
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    for (std::size_t a = 0; a < systems_.size(); ++a) {
        for (std::size_t b = 0; b < systems_.size(); ++b) {
            if (a == b) {
                continue;
            }
            for (const auto& [first, second] : typeOrders_) {
                if (systems_[a].type == first && systems_[b].type == second) {
                    edges.emplace_back(a, b);
                }
            }
            for (const auto& [first, second] : systemOrders_) {
                if (systems_[a].system.get() == first && systems_[b].system.get() == second) {
                    edges.emplace_back(a, b);
                }
            }
        }
    }
    return edges;
}

void World::SortSystems() {
    // Kahn's algorithm, always taking the earliest-created ready system, so undeclared
    // systems keep creation order and the result is the same every run.
    const std::size_t count = systems_.size();
    const auto edges = OrderEdges();
    std::vector<std::size_t> waitingOn(count, 0);
    for (const auto& edge : edges) {
        ++waitingOn[edge.second];
    }
    std::vector<bool> placed(count, false);
    order_.clear();
    while (order_.size() < count) {
        std::size_t next = count;
        for (std::size_t i = 0; i < count && next == count; ++i) {
            if (!placed[i] && waitingOn[i] == 0) {
                next = i;
            }
        }
        if (next == count) {
            // A cycle: nothing is ready. Run what is left in creation order.
            platform::Log::Write(
                "World: the declared system order has a cycle; the systems in it run in creation order");
            for (std::size_t i = 0; i < count; ++i) {
                if (!placed[i]) {
                    placed[i] = true;
                    order_.push_back(systems_[i].system.get());
                }
            }
            break;
        }
        placed[next] = true;
        order_.push_back(systems_[next].system.get());
        for (const auto& edge : edges) {
            if (edge.first == next) {
                --waitingOn[edge.second];
            }
        }
    }
    orderDirty_ = false;
}

}  // namespace platform::ecs
