// StreamPrefetch: the first copy of a streamed song, decoded from its start on a worker while the
// load goes on (the file's frame headers are still being read for its exact length), in the
// chunks a ClipStream decodes and into a buffer laid out as that stream's ring, up to a limit. The
// ClipStream that plays the copy takes the buffer as its ring and the decoder as its own, so the
// samples are the ones it would have decoded itself. Depends on PcmStream and WorkThread; leaves
// out seeking (the copy starts at the song's start) and who plays it (ClipStream decides).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/WorkThread.h"

namespace platform::audio {

class PcmStream;

class StreamPrefetch {
public:
    // Starts decoding `decoder` (opened, nothing read yet) in chunks of `chunkFrames` into a ring
    // of `capacityFrames`, stopping once `limitFrames` are in (a chunk more than the limit fits).
    StreamPrefetch(std::unique_ptr<PcmStream> decoder, int64_t capacityFrames, int64_t limitFrames,
                   int64_t chunkFrames);
    ~StreamPrefetch();
    StreamPrefetch(const StreamPrefetch&) = delete;
    StreamPrefetch& operator=(const StreamPrefetch&) = delete;

    // What was decoded, for the stream that takes over: frames [0, frames) of `ring`, and whether
    // the last chunk came short (the end of what decodes), with the frame where that chunk began.
    struct Decoded {
        std::unique_ptr<PcmStream> decoder;
        std::unique_ptr<int16_t[]> ring;  // capacity frames, filled only where decoded
        int64_t capacity = 0;
        int64_t frames = 0;
        bool ended = false;
        int64_t endChunk = 0;
    };
    // Stops the worker after the chunk it is on and hands everything over. Once.
    Decoded Take();

private:
    void Run();
    void Stop();

    Decoded decoded_;  // the worker's alone until it has stopped
    int64_t limit_;
    int64_t chunk_;
    std::mutex mutex_;
    bool stop_ = false;  // guarded by mutex_
    WorkThread worker_;
};

}  // namespace platform::audio
