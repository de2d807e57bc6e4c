// JobHandle: the completion handle of one parallel job, a pass over a range of storage
// positions that oneTBB splits into chunks and runs on worker threads. The handle is shared:
// copies wait for the same job. oneTBB stays inside JobHandle.cpp. No dependencies between
// jobs here; EntityManager orders jobs by what they read and write.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace platform::ecs {

class JobHandle {
public:
    // Runs chunk(begin, end) over disjoint sub-ranges of [0, count), each once.
    using ChunkFn = std::function<void(std::size_t begin, std::size_t end)>;

    // The handle of no job: already completed.
    JobHandle() = default;

    // Starts the job on the worker threads and returns at once. Ranges are at least
    // `chunkSize` long where the count allows.
    static JobHandle Start(std::size_t count, std::size_t chunkSize, ChunkFn chunk);

    // Waits until the job has finished. Call it on the thread that started the job. A job
    // whose pass threw writes one log line here; the rest of its chunks still ran.
    void Complete();
    // True once every chunk has run (the job may still need Complete() to be released).
    bool IsCompleted() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform::ecs
