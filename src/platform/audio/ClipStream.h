// ClipStream: one playing copy's own decoder position in a streamed clip (its own libmpg123 handle
// and resampler), holding a small ring of decoded frames around where the copy plays, so memory
// does not grow with the song. On a sound card a worker decodes ahead and a read never waits for
// the file (what is not decoded yet reads as silence, with one log line); without one every read
// decodes what it needs first, on the reading thread, or waits for a worker that decodes ahead,
// so headless runs give the same samples on any machine. Depends on PcmStream and AudioClip;
// leaves out WAV files (they load whole).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/WorkThread.h"

namespace platform::audio {

class AudioClip;
class PcmStream;

class ClipStream {
public:
    // OnRead: a read decodes what it needs first. AheadWaited: a worker of its own decodes ahead
    // of the reads, and a read waits for its frames. Ahead: the same worker, and a read never
    // waits (a real sound card): frames not decoded yet read 0.
    enum class Decoding { OnRead, AheadWaited, Ahead };

    ClipStream(std::shared_ptr<const AudioClip> clip, Decoding decoding);
    ~ClipStream();
    ClipStream(const ClipStream&) = delete;
    ClipStream& operator=(const ClipStream&) = delete;

    // Copies clip frames [first, first + count) into `out`, interleaved in the clip's channels.
    // Frames that are not decoded read 0. Any thread; `count` at most MAX_READ.
    void Read(int64_t first, int count, int16_t* out);

    static constexpr int MAX_READ = 4096;

private:
    void Run();
    void Reposition(int64_t frame);
    void DecodeChunk(std::unique_lock<std::mutex>& lock);
    void Append(const int16_t* frames, int64_t count);
    int64_t Copy(int64_t first, int count, int16_t* out) const;
    void EndAt(int64_t frame);
    void FoundEnd(int64_t chunkStart, int64_t frame);
    std::string EndReason() const;
    void WaitFor(int64_t first, int count, std::unique_lock<std::mutex>& lock);
    bool WorkToDo() const;

    std::shared_ptr<const AudioClip> clip_;
    std::unique_ptr<PcmStream> decoder_;  // the worker's alone when there is one
    const bool ahead_;                    // a worker decodes
    const bool waits_;                    // reads wait for the worker
    int channels_ = 1;
    int64_t aheadFrames_ = 0;
    int64_t capacity_ = 0;
    std::vector<int16_t> ring_;
    std::vector<int16_t> chunk_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_: the ring holds clip frames [ringStart_, ringEnd_).
    int64_t ringStart_ = 0;
    int64_t ringEnd_ = 0;
    int64_t wantEnd_ = 0;  // the end of the latest read
    int64_t seekTo_ = -1;  // a read far from the ring asks the worker to move
    bool ended_ = false;   // nothing decodes past ringEnd_
    bool behind_ = false;  // the latest read found frames missing that should have been there
    bool behindLogged_ = false;
    bool quit_ = false;
    bool read_ = false;  // a read has come: a waited-for worker starts only then
    // Where a waited-for worker found the end: the chunk that ended it starts at endFrom_ and the
    // sound at endAt_. A read that reaches that chunk notes the end, as a read that decodes does.
    int64_t endFrom_ = -1;
    int64_t endAt_ = 0;
    std::string endReason_;
    bool endNoted_ = false;
    std::condition_variable decoded_;  // the worker added frames, moved, or found the end
    WorkThread worker_;
};

}  // namespace platform::audio
