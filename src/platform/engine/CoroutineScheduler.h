// CoroutineScheduler: the running timed sequences of every object, resumed once per frame in
// the order they were started. A sequence whose object is destroyed or inactive is dropped.
#pragma once

#include <vector>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Object.h"

namespace platform {

class CoroutineScheduler {
public:
    void Start(Object& owner, Coroutine coroutine);
    void StopAll(Object& owner);
    // Resumes every sequence whose wait is over; sequences started during the pass wait for the next one.
    void Tick(double gameTime, double realTime, int64_t frame);
    size_t Count() const { return running_.size(); }

private:
    struct Entry {
        Ref<Object> owner;
        Coroutine coroutine;
    };
    std::vector<Entry> running_;
};

}  // namespace platform
