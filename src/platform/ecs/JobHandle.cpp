// JobHandle: a tbb::task_group that runs one tbb::parallel_for over the job's range.
// Under ThreadSanitizer the same chunks run on plain threads instead: the prebuilt oneTBB is
// not instrumented, so the sanitizer cannot see its hand-offs and would report TBB's own task
// splitting as races. In the browser the chunks run serially on the starting thread. Passes,
// storages and job ordering are the same in every build.
#include "platform/ecs/JobHandle.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#if defined(__SANITIZE_THREAD__)
#include <thread>
#include <vector>
#elif defined(__EMSCRIPTEN__)
#else
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>
#endif

#include "platform/engine/Log.h"

namespace platform::ecs {

struct JobHandle::State {
    std::size_t count = 0;
    std::size_t chunkSize = 1;
    ChunkFn chunk;
    std::atomic<bool> done{false};
    bool waited = false;  // touched by the starting thread only
    std::atomic_flag failed = ATOMIC_FLAG_INIT;
    std::string failure;  // written once, by whichever chunk failed first

    ~State() { Wait(); }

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

#if defined(__SANITIZE_THREAD__)
    std::thread runner;
    std::atomic<std::size_t> next{0};

    void Launch() {
        runner = std::thread([this] { RunAll(); });
    }
    void RunAll() {
        const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
        std::vector<std::thread> threads;
        for (unsigned i = 0; i < workers; ++i) {
            threads.emplace_back([this] {
                for (std::size_t begin = next.fetch_add(chunkSize); begin < count; begin = next.fetch_add(chunkSize)) {
                    RunChunk(begin, std::min(begin + chunkSize, count));
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        done.store(true, std::memory_order_release);
    }
    void Wait() {
        if (runner.joinable()) {
            runner.join();
        }
    }
#elif defined(__EMSCRIPTEN__)
    // The browser build has no TBB: the job's chunks run at once on the starting thread, in
    // order, so Complete finds them done (a frame's passes cost far less than a worker hand-off).
    void Launch() { RunAll(); }
    void RunAll() {
        for (std::size_t begin = 0; begin < count; begin += chunkSize)
            RunChunk(begin, std::min(begin + chunkSize, count));
        done.store(true, std::memory_order_release);
    }
    void Wait() {}
#else
    tbb::task_group group;

    void Launch() {
        // The task holds a plain pointer: the state outlives it, because nothing releases the
        // state without waiting for the group first.
        group.run([this] { RunAll(); });
    }
    void RunAll() {
        tbb::parallel_for(
            tbb::blocked_range<std::size_t>(0, count, chunkSize),
            [this](const tbb::blocked_range<std::size_t>& range) { RunChunk(range.begin(), range.end()); });
        done.store(true, std::memory_order_release);
    }
    void Wait() {
        // A task group must never be destroyed with work in flight.
        if (!waited) {
            group.wait();
        }
    }
#endif
};

JobHandle JobHandle::Start(std::size_t count, std::size_t chunkSize, ChunkFn chunk) {
    JobHandle handle;
    handle.state_ = std::make_shared<State>();
    State& state = *handle.state_;
    state.count = count;
    state.chunkSize = chunkSize == 0 ? 1 : chunkSize;
    state.chunk = std::move(chunk);
    state.Launch();
    return handle;
}

void JobHandle::Complete() {
    if (!state_ || state_->waited) {
        return;
    }
    state_->Wait();
    state_->waited = true;
    if (state_->failed.test()) {
        platform::Log::Write("ECS job failed: " + state_->failure);
    }
}

bool JobHandle::IsCompleted() const { return !state_ || state_->done.load(std::memory_order_acquire); }

}  // namespace platform::ecs
