// Query<Access...>: the entities that have every listed component, resolved against the
// storages once per pass. It walks the smallest of the storages (the driver) and tests the
// others per entity. `const A` grants read-only access (the pass receives const A&), `A`
// read-write (A&). Runs over any sub-range of the driver, so a job splits it into chunks.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/ecs/ComponentStorage.h"

namespace platform::ecs {

template <class... Access>
class Query {
    static_assert(sizeof...(Access) > 0, "a query names at least one component");

public:
    template <class A>
    using StorageOf = ComponentStorage<std::remove_const_t<A>>;
    // What the pass receives for one access: const A& for a read, A& for a write.
    template <class A>
    using RefOf = std::conditional_t<std::is_const_v<A>, const std::remove_const_t<A>&, A&>;

    // A missing storage (a type no entity has yet) makes the query empty.
    explicit Query(StorageOf<Access>*... storages) : storages_(storages...) {
        if (!((storages != nullptr) && ...)) {
            return;
        }
        // The smallest storage bounds the matches; on a tie the first listed drives.
        const auto consider = [this](const ComponentStorageBase* storage) {
            if (driver_ == nullptr || storage->Size() < driver_->Size()) {
                driver_ = storage;
            }
        };
        (consider(storages), ...);
    }

    // Length of the range to walk: the driver's size, not the number of matches.
    std::size_t Size() const { return driver_ ? driver_->Size() : 0; }

    // Calls fn(entity, refs...) or fn(refs...) for each match at driver positions [begin, end).
    template <class Fn>
    void Run(std::size_t begin, std::size_t end, Fn& fn) const {
        static_assert(std::is_invocable_v<Fn&, Entity, RefOf<Access>...> || std::is_invocable_v<Fn&, RefOf<Access>...>,
                      "the pass takes (Entity, refs...) or (refs...), const refs for const access");
        if (driver_ != nullptr) {
            RunRange(begin, end, fn, std::index_sequence_for<Access...>{});
        }
    }

private:
    template <class A>
    using PtrOf = std::remove_reference_t<RefOf<A>>*;

    template <class Fn, std::size_t... I>
    void RunRange(std::size_t begin, std::size_t end, Fn& fn, std::index_sequence<I...>) const {
        const std::vector<Entity>& entities = driver_->Entities();
        for (std::size_t i = begin; i < end; ++i) {
            const Entity e = entities[i];
            const std::tuple<PtrOf<Access>...> found{Lookup<I>(e, i)...};
            if (!((std::get<I>(found) != nullptr) && ...)) {
                continue;
            }
            if constexpr (std::is_invocable_v<Fn&, Entity, RefOf<Access>...>) {
                fn(e, *std::get<I>(found)...);
            } else {
                fn(*std::get<I>(found)...);
            }
        }
    }

    // The driver holds its value at the walk position itself; the others look the entity up.
    template <std::size_t I>
    auto* Lookup(Entity e, std::size_t position) const {
        auto* storage = std::get<I>(storages_);
        return storage == driver_ ? &storage->ValueAt(position) : storage->Find(e);
    }

    std::tuple<StorageOf<Access>*...> storages_;
    const ComponentStorageBase* driver_ = nullptr;
};

}  // namespace platform::ecs
