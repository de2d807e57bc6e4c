// JobHandle: a tbb::task_group that runs one tbb::parallel_for over the job's range.
#include "platform/ecs/JobHandle.h"

#include <atomic>
#include <exception>
#include <string>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include "platform/engine/Log.h"

namespace platform::ecs {

struct JobHandle::State {
    std::size_t count = 0;
    std::size_t chunkSize = 1;
    ChunkFn chunk;
    tbb::task_group group;
    std::atomic<bool> done{false};
    bool waited = false;  // touched by the starting thread only
    std::atomic_flag failed = ATOMIC_FLAG_INIT;
    std::string failure;  // written once, by whichever chunk failed first

    ~State() {
        // A task group must never be destroyed with work in flight.
        if (!waited) {
            group.wait();
        }
    }

    void RunChunk(std::size_t begin, std::size_t end) {
        // A throwing pass must not tear down the worker; the other chunks carry on.
        try {
            chunk(begin, end);
        } catch (const std::exception& e) {
            RecordFailure(e.what());
        } catch (...) {
            RecordFailure("unknown exception");
        }
    }

    void RecordFailure(const char* what) {
        if (!failed.test_and_set()) {
            failure = what;
        }
    }

    void RunAll() {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, chunkSize),
                          [this](const tbb::blocked_range<std::size_t>& range) {
                              RunChunk(range.begin(), range.end());
                          });
        done.store(true, std::memory_order_release);
    }
};

JobHandle JobHandle::Start(std::size_t count, std::size_t chunkSize, ChunkFn chunk) {
    JobHandle handle;
    handle.state_ = std::make_shared<State>();
    State* state = handle.state_.get();
    state->count = count;
    state->chunkSize = chunkSize == 0 ? 1 : chunkSize;
    state->chunk = std::move(chunk);
    // The task holds a plain pointer: the state outlives it, because nothing releases the
    // state without waiting for the group first.
    state->group.run([state] { state->RunAll(); });
    return handle;
}

void JobHandle::Complete() {
    if (!state_ || state_->waited) {
        return;
    }
    state_->group.wait();
    state_->waited = true;
    if (state_->failed.test()) {
        platform::Log::Write("ECS job failed: " + state_->failure);
    }
}

bool JobHandle::IsCompleted() const {
    return !state_ || state_->done.load(std::memory_order_acquire);
}

}  // namespace platform::ecs
