// TweenHandle: asks the manager that issued it, through a Ref, so that a handle kept past the
// manager's life reads as naming nothing instead of touching freed memory.
// Everything it can do is the manager's; it holds no state of the tween itself.
#include "platform/tween/TweenHandle.h"

#include "platform/tween/TweenManager.h"

namespace platform::tween {

TweenHandle::TweenHandle(TweenManager& manager, std::uint32_t slot, std::uint32_t generation)
    : manager_(&manager), slot_(slot), generation_(generation) {}

void TweenHandle::Cancel() const {
    if (TweenManager* manager = manager_.Get()) manager->Cancel(*this);
}

bool TweenHandle::IsRunning() const {
    const TweenManager* manager = manager_.Get();
    return manager != nullptr && manager->IsRunning(*this);
}

}  // namespace platform::tween
