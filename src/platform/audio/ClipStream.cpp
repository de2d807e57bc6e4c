#include "platform/audio/ClipStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/audio/decode/PcmStream.h"
#include "platform/engine/Log.h"

namespace platform::audio {

namespace {

// Decoded a piece at a time; small enough that the worker wakes often, large enough to be cheap.
constexpr int64_t CHUNK_FRAMES = 4096;
// Seconds decoded ahead of the latest read on a sound card: a stall of the disk this long
// goes unheard.
constexpr double AHEAD_SECONDS = 1.5;
// Seconds kept behind the latest read: the analyser's window (1024 frames) before the position
// that the main thread saw, which may trail the sound card's reads by a few buffers.
constexpr double HISTORY_SECONDS = 0.5;

}  // namespace

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip, bool ahead) : clip_(std::move(clip)), ahead_(ahead) {
    channels_ = clip_->Channels();
    const int rate = clip_->SampleRate();
    aheadFrames_ = ahead_ ? static_cast<int64_t>(AHEAD_SECONDS * rate) : 0;
    capacity_ = aheadFrames_ + static_cast<int64_t>(HISTORY_SECONDS * rate) + CHUNK_FRAMES + MAX_READ;
    ring_.assign(static_cast<size_t>(capacity_ * channels_), 0);
    chunk_.assign(static_cast<size_t>(CHUNK_FRAMES * channels_), 0);
    std::string error;
    decoder_ = PcmStream::Open(clip_->Path(), rate, false, error);
    if (!decoder_ || decoder_->Channels() != channels_) {
        if (decoder_) error = "its format changed since it was loaded";
        decoder_.reset();
        clip_->StreamEndedEarly(0, error);
        ended_ = true;
        return;
    }
    if (ahead_) worker_ = WorkThread([this] { Run(); });
}

ClipStream::~ClipStream() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    worker_.Join();
}

void ClipStream::Read(int64_t first, int count, int16_t* out) {
    count = std::clamp(count, 0, MAX_READ);
    std::unique_lock lock(mutex_);
    const bool far = first < ringStart_ || first > ringEnd_ + std::max(aheadFrames_, capacity_ - MAX_READ);
    if (!ahead_) {
        if (far) Reposition(first);
        while (!ended_ && ringEnd_ < first + count) DecodeChunk(lock);
        Copy(first, count, out);
        return;
    }
    if (far) seekTo_ = first;
    wantEnd_ = first + count;
    const int64_t missing = Copy(first, count, out);
    // One falling behind is one log line, however many reads meet it before the worker catches up.
    if (missing == 0) behind_ = behindLogged_ = false;
    else if (seekTo_ < 0 && !ended_) behind_ = true;
    lock.unlock();
    wake_.notify_one();
}

// Moves the decoder to `frame` and empties the ring there. Called with the lock held by the one
// thread that decodes.
void ClipStream::Reposition(int64_t frame) {
    ringStart_ = ringEnd_ = frame;
    ended_ = !decoder_ || !decoder_->Seek(frame);
    if (ended_) EndAt(frame);
}

// Decodes the next chunk after ringEnd_, without the lock on a worker (so reads never wait for
// the file), and adds it to the ring unless a read asked to move meanwhile.
void ClipStream::DecodeChunk(std::unique_lock<std::mutex>& lock) {
    const int64_t at = ringEnd_;
    if (ahead_) lock.unlock();
    const int64_t got = static_cast<int64_t>(decoder_->Read(chunk_.data(), static_cast<size_t>(CHUNK_FRAMES)));
    if (ahead_) lock.lock();
    if (seekTo_ >= 0 || ringEnd_ != at) return;
    Append(chunk_.data(), got);
    if (got < CHUNK_FRAMES) {
        ended_ = true;
        EndAt(ringEnd_);
    }
}

void ClipStream::Append(const int16_t* frames, int64_t count) {
    for (int64_t done = 0; done < count;) {
        const int64_t slot = (ringEnd_ + done) % capacity_;
        const int64_t n = std::min(count - done, capacity_ - slot);
        std::memcpy(&ring_[static_cast<size_t>(slot * channels_)], frames + done * channels_,
                    static_cast<size_t>(n * channels_) * sizeof(int16_t));
        done += n;
    }
    ringEnd_ += count;
    ringStart_ = std::max(ringStart_, ringEnd_ - capacity_);
}

// Returns how many of the frames were not in the ring (they read 0).
int64_t ClipStream::Copy(int64_t first, int count, int16_t* out) const {
    std::fill(out, out + static_cast<size_t>(count) * channels_, int16_t{0});
    const int64_t from = std::max(first, ringStart_);
    const int64_t to = std::min(first + count, ringEnd_);
    for (int64_t f = from; f < to;) {
        const int64_t slot = f % capacity_;
        const int64_t n = std::min(to - f, capacity_ - slot);
        std::memcpy(out + (f - first) * channels_, &ring_[static_cast<size_t>(slot * channels_)],
                    static_cast<size_t>(n * channels_) * sizeof(int16_t));
        f += n;
    }
    return count - std::max<int64_t>(0, to - from);
}

// The decoder gave no more frames at `frame`: the end of the song, or the file stopped reading.
void ClipStream::EndAt(int64_t frame) {
    if (frame >= clip_->Frames()) return;
    const std::string reason = decoder_ && !decoder_->Error().empty() ? decoder_->Error() : "the file ends early";
    clip_->StreamEndedEarly(frame, reason);
}

bool ClipStream::WorkToDo() const {
    return quit_ || seekTo_ >= 0 || (behind_ && !behindLogged_) || (!ended_ && ringEnd_ < wantEnd_ + aheadFrames_);
}

void ClipStream::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return WorkToDo(); });
        if (quit_) return;
        if (behind_ && !behindLogged_) {
            behindLogged_ = true;
            const double at = static_cast<double>(wantEnd_) / clip_->SampleRate();
            lock.unlock();
            Log::Write("Audio: \"" + clip_->Name() + "\" was not decoded in time at " + std::to_string(at) +
                       " s; that moment plays as silence");
            lock.lock();
            continue;
        }
        if (seekTo_ >= 0) {
            const int64_t target = std::exchange(seekTo_, -1);
            lock.unlock();
            const bool ok = decoder_->Seek(target);
            lock.lock();
            ringStart_ = ringEnd_ = target;
            ended_ = !ok;
            if (!ok) EndAt(target);
            continue;
        }
        DecodeChunk(lock);
    }
}

}  // namespace platform::audio
