// ResampleWorker: runs the Resampler on a thread of its own while the decoder keeps decoding, so
// loading a song costs about the larger of the two, not their sum. Blocks of decoded frames go
// in through a short bounded queue; resampled frames come out through a sink called on the
// worker thread. Depends on Resampler; leaves out more than one worker per stream.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/decode/Resampler.h"
#include "platform/engine/WorkThread.h"

namespace platform::audio {

class ResampleWorker {
public:
    // Receives interleaved output samples, on the worker thread, in stream order.
    using Sink = std::function<void(const int16_t* interleaved, size_t samples)>;

    ResampleWorker(int inRate, int outRate, int channels, ResampleQuality quality, Sink sink);
    ~ResampleWorker();
    ResampleWorker(const ResampleWorker&) = delete;
    ResampleWorker& operator=(const ResampleWorker&) = delete;

    bool Ok() const { return resampler_.Ok(); }
    const std::string& Error() const { return resampler_.Error(); }

    // Queues the block's frames and hands back an empty buffer (keeping its capacity) to fill
    // next. Waits while the queue is full, so memory stays bounded.
    void Submit(std::vector<float>& block);
    // Resamples everything queued and the filter's tail, then ends the thread. False when the
    // sink ran out of memory on the way.
    bool Finish();
    // True once the sink or the resampler ran out of memory: no more results will come.
    bool Failed();

private:
    static constexpr size_t MAX_QUEUED = 4;

    void Run();
    bool NextBlock(std::vector<float>& block);

    Resampler resampler_;
    Sink sink_;
    int channels_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<float>> queue_;
    std::vector<std::vector<float>> spare_;
    bool finishing_ = false;
    bool failed_ = false;
    WorkThread thread_;
};

}  // namespace platform::audio
