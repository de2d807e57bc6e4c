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

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip, Decoding decoding)
    : clip_(std::move(clip)), ahead_(decoding != Decoding::OnRead), waits_(decoding == Decoding::AheadWaited) {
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
    if (waits_) {
        if (far) seekTo_ = first;
        wantEnd_ = first + count;
        read_ = true;
        wake_.notify_one();
        WaitFor(first, count, lock);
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

// Waits until the worker has decoded up to the read's end (or found the song's end before it),
// then notes an end that the read reaches, as a read that decoded the last chunk itself would.
void ClipStream::WaitFor(int64_t first, int count, std::unique_lock<std::mutex>& lock) {
    decoded_.wait(lock, [&] { return seekTo_ < 0 && (ended_ || ringEnd_ >= first + count); });
    if (!ended_ || endNoted_ || endFrom_ < 0 || first + count <= endFrom_) return;
    endNoted_ = true;
    if (endAt_ < clip_->Frames()) clip_->StreamEndedEarly(endAt_, endReason_);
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
        FoundEnd(at, ringEnd_);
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
    clip_->StreamEndedEarly(frame, EndReason());
}

std::string ClipStream::EndReason() const {
    return decoder_ && !decoder_->Error().empty() ? decoder_->Error() : "the file ends early";
}

// The decoding found the end at `frame`, in the chunk from `chunkStart`. Noted at once, except
// when reads wait for a worker ahead of them: then the read that reaches the chunk notes it, so
// the song ends at the same game frame as when each read decodes for itself.
void ClipStream::FoundEnd(int64_t chunkStart, int64_t frame) {
    if (!waits_) {
        EndAt(frame);
        return;
    }
    endFrom_ = chunkStart;
    endAt_ = frame;
    endReason_ = EndReason();
}

bool ClipStream::WorkToDo() const {
    // A waited-for worker starts with the first read: a copy that nobody reads decodes nothing.
    return quit_ || seekTo_ >= 0 || (behind_ && !behindLogged_) ||
           ((!waits_ || read_) && !ended_ && ringEnd_ < wantEnd_ + aheadFrames_);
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
            // The request stays up until the ring has moved, so no read takes the old ring for the
            // new place meanwhile; a newer request made during the seek is served next.
            const int64_t target = seekTo_;
            lock.unlock();
            const bool ok = decoder_->Seek(target);
            lock.lock();
            if (seekTo_ == target) seekTo_ = -1;
            ringStart_ = ringEnd_ = target;
            ended_ = !ok;
            endFrom_ = -1;
            endNoted_ = false;
            if (!ok) FoundEnd(target, target);
            if (waits_) decoded_.notify_all();
            continue;
        }
        DecodeChunk(lock);
        if (waits_) decoded_.notify_all();
    }
}

}  // namespace platform::audio
