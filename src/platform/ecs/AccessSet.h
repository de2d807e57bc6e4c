// AccessSet: which component types a pass reads and which it writes, so that passes and
// jobs that touch the same data are run one after the other. A const type in a pass's list
// is a read, any other a write. Depends on ComponentType.
#pragma once

#include <type_traits>
#include <vector>

#include "platform/ecs/ComponentType.h"

namespace platform::ecs {

class AccessSet {
public:
    template <class... Access>
    static AccessSet Of() {
        AccessSet set;
        (set.AddAccess<Access>(), ...);
        return set;
    }

    void AddRead(ComponentType type) { reads_.push_back(type); }
    void AddWrite(ComponentType type) { writes_.push_back(type); }
    bool Reads(ComponentType type) const;
    bool Writes(ComponentType type) const;
    // Two passes conflict when one writes a type that the other reads or writes.
    bool ConflictsWith(const AccessSet& other) const;

private:
    template <class A>
    void AddAccess() {
        if constexpr (std::is_const_v<A>) {
            AddRead(ComponentType::Of<A>());
        } else {
            AddWrite(ComponentType::Of<A>());
        }
    }

    std::vector<ComponentType> reads_;
    std::vector<ComponentType> writes_;
};

}  // namespace platform::ecs
