#include "platform/audio/StreamPrefetch.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/audio/decode/PcmStream.h"

namespace platform::audio {

StreamPrefetch::StreamPrefetch(std::unique_ptr<PcmStream> decoder, int64_t capacityFrames, int64_t limitFrames,
                               int64_t chunkFrames)
    : limit_(std::min(limitFrames, capacityFrames - chunkFrames)), chunk_(chunkFrames) {
    decoded_.decoder = std::move(decoder);
    decoded_.capacity = capacityFrames;
    worker_ = WorkThread([this] { Run(); });
}

StreamPrefetch::~StreamPrefetch() { Stop(); }

void StreamPrefetch::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    worker_.Join();
}

StreamPrefetch::Decoded StreamPrefetch::Take() {
    Stop();
    return std::move(decoded_);
}

// The ring is made here, off the loading thread. Whole chunks from frame 0, as the stream's own
// worker would decode them: where a short chunk starts is where the stream notes the end.
void StreamPrefetch::Run() {
    const int channels = decoded_.decoder->Channels();
    try {
        // Left as it comes, as the stream's own ring is: only decoded frames are ever read.
        decoded_.ring.reset(new int16_t[static_cast<size_t>(decoded_.capacity * channels)]);
    } catch (const std::bad_alloc&) {
        decoded_.ring.reset();
        decoded_.capacity = 0;  // nothing to take over: the stream decodes for itself
        return;
    }
    while (decoded_.frames < limit_) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        int16_t* at = decoded_.ring.get() + decoded_.frames * channels;
        const auto got = static_cast<int64_t>(decoded_.decoder->Read(at, static_cast<size_t>(chunk_)));
        const int64_t start = decoded_.frames;
        decoded_.frames += got;
        if (got < chunk_) {
            decoded_.ended = true;
            decoded_.endChunk = start;
            return;
        }
    }
}

}  // namespace platform::audio
