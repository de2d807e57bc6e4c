// AccessSet: the read/write conflict test between two passes. A write on either side of a
// shared type is a conflict; two reads never are. Depends on ComponentType only; it does not
// know about jobs, which EntityManager orders with it.
#include "platform/ecs/AccessSet.h"

#include <algorithm>

namespace platform::ecs {

bool AccessSet::Reads(ComponentType type) const {
    return std::find(reads_.begin(), reads_.end(), type) != reads_.end();
}

bool AccessSet::Writes(ComponentType type) const {
    return std::find(writes_.begin(), writes_.end(), type) != writes_.end();
}

bool AccessSet::ConflictsWith(const AccessSet& other) const {
    for (const ComponentType& type : writes_) {
        if (other.Reads(type) || other.Writes(type)) {
            return true;
        }
    }
    for (const ComponentType& type : other.writes_) {
        if (Reads(type)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform::ecs
