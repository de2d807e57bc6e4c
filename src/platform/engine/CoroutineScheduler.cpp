/*
 * Holds started sequences beside a reference to their owner and resumes the ready ones in Tick;
 * stopped entries are only emptied, and the end of the pass erases them with the finished ones.
 */
#include "platform/engine/CoroutineScheduler.h"

#include <algorithm>

namespace platform {

void CoroutineScheduler::Start(Object& owner, Coroutine coroutine) {
    if (coroutine.Done()) return;
    running_.push_back({Ref<Object>(&owner), std::move(coroutine)});
}

void CoroutineScheduler::StopAll(Object& owner) {
    for (auto& e : running_) {
        // Emptied in place, since erasing here would shift the indexes of a Tick in progress.
        if (e.owner.Is(&owner)) e.coroutine = Coroutine();
    }
}

void CoroutineScheduler::Tick(double gameTime, double realTime, int64_t frame) {
    // Index loop: a resumed sequence may start new ones, which append to the vector.
    const size_t count = running_.size();
    for (size_t i = 0; i < count; ++i) {
        Object* owner = running_[i].owner.Get();
        if (!owner || owner->IsDestroyed() || !owner->ActiveInHierarchy()) {
            running_[i].coroutine = Coroutine();
            continue;
        }
        if (running_[i].coroutine.Ready(gameTime, realTime, frame)) {
            // Moved out first because the resumed body may append to running_ and reallocate it.
            Coroutine current = std::move(running_[i].coroutine);
            current.Resume();
            running_[i].coroutine = std::move(current);
        }
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(), [](const Entry& e) { return e.coroutine.Done(); }),
                   running_.end());
}

}  // namespace platform
