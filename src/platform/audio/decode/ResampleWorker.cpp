/*
 * Float buffers circulate between two threads: Submit moves a full one into queue_, Run resamples
 * it into sink_, and NextBlock returns it through spare_ for a later Submit. One mutex guards both
 * lists and the flags, and one condition variable signals both room and work.
 */
#include "platform/audio/decode/ResampleWorker.h"

#include <new>

namespace platform::audio {

ResampleWorker::ResampleWorker(int inRate, int outRate, int channels, ResampleQuality quality, Sink sink)
    : resampler_(inRate, outRate, channels, quality), sink_(std::move(sink)), channels_(channels) {
    // No thread starts when the set-up is refused, and nothing would then drain the queue: a fifth
    // Submit would wait forever, so check Ok() first.
    if (resampler_.Ok()) thread_ = WorkThread([this] { Run(); });
}

ResampleWorker::~ResampleWorker() { Finish(); }

void ResampleWorker::Submit(std::vector<float>& block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.size() < MAX_QUEUED || failed_; });
    if (failed_) {  // the result is refused anyway; do not queue work nobody will do
        block.clear();
        return;
    }
    queue_.push_back(std::move(block));
    block = std::vector<float>();
    if (!spare_.empty()) {
        block = std::move(spare_.back());
        spare_.pop_back();
    }
    changed_.notify_all();
}

bool ResampleWorker::Finish() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    thread_.Join();
    // The join has ended the thread that sets failed_, so no lock is needed.
    return !failed_;
}

bool ResampleWorker::Failed() {
    std::lock_guard lock(mutex_);
    return failed_;
}

bool ResampleWorker::NextBlock(std::vector<float>& block) {
    std::unique_lock lock(mutex_);
    if (block.capacity() > 0) {
        block.clear();
        spare_.push_back(std::move(block));
    }
    changed_.wait(lock, [this] { return !queue_.empty() || finishing_; });
    // Finishing alone does not end the loop; blocks still queued are handed out first.
    if (queue_.empty()) return false;
    block = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    return true;
}

void ResampleWorker::Run() {
    std::vector<float> block;
    try {
        while (NextBlock(block)) {
            // Runs without the mutex, so Submit can queue meanwhile. 65536 stereo samples make
            // 32768 frames.
            const auto out = resampler_.Process(block.data(), block.size() / channels_);
            sink_(out.data(), out.size());
        }
        const auto tail = resampler_.Flush();
        sink_(tail.data(), tail.size());
    } catch (const std::bad_alloc&) {
        // Wake a waiting Submit; from now on blocks are dropped and the result is refused.
        std::lock_guard lock(mutex_);
        failed_ = true;
        queue_.clear();
        changed_.notify_all();
    }
}

}  // namespace platform::audio
