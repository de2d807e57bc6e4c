#include "platform/ads/AdDispatcher.h"

#include <utility>

#include "platform/engine/Engine.h"

namespace platform::ads {

AdDispatcher::AdDispatcher(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(Engine::Stage::Input, [this] { Deliver(); });
}

AdDispatcher::~AdDispatcher() { engine_.RemoveHook(hook_); }

void AdDispatcher::Post(const LifeToken& owner, std::function<void()> action) {
    if (action) queue_.push_back({owner.Watch(), std::move(action)});
}

void AdDispatcher::Deliver() {
    // What a handler posts while this runs waits for the next frame, as it would on a network.
    std::vector<Posted> due;
    due.swap(queue_);
    for (Posted& p : due) {
        if (!p.owner.expired()) p.action();
    }
}

}  // namespace platform::ads
