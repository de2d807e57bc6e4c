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
// Seconds a copy taken over from the load decodes ahead: more than the decoding gets through
// while the file is measured and the game is set up (30 s of a 22 kHz song fill before the
// first read on a desktop; with 30 s ahead the worker then stood idle for 5 ms), and slack that
// keeps it decoding whenever the game's frames run slower. About 10 MiB of 44.1 kHz stereo.
constexpr double PREFETCH_AHEAD_SECONDS = 60.0;

// Left as the allocator gives it: a read copies only the frames decoded into it, and a ring
// written as it fills costs no pass over 10 MiB before the first frame decodes.
std::unique_ptr<int16_t[]> NewRing(int64_t samples) {
    // new[] without braces: the samples are left as they come (the browser's library has no
    // make_unique_for_overwrite).
    return std::unique_ptr<int16_t[]>(new int16_t[static_cast<size_t>(samples)]);
}

int64_t Capacity(int64_t aheadFrames, int rate) {
    return aheadFrames + static_cast<int64_t>(HISTORY_SECONDS * rate) + CHUNK_FRAMES + ClipStream::MAX_READ;
}

}  // namespace

std::unique_ptr<StreamPrefetch> ClipStream::Prefetch(std::unique_ptr<PcmStream> decoder, int rate) {
    const auto ahead = static_cast<int64_t>(PREFETCH_AHEAD_SECONDS * rate);
    return std::make_unique<StreamPrefetch>(std::move(decoder), Capacity(ahead, rate), ahead, CHUNK_FRAMES);
}

ClipStream::ClipStream(std::shared_ptr<const AudioClip> clip, Decoding decoding)
    : clip_(std::move(clip)), ahead_(decoding != Decoding::OnRead), waits_(decoding == Decoding::AheadWaited) {
    channels_ = clip_->Channels();
    const int rate = clip_->SampleRate();
    // Only reads that wait take over the load's decoding: theirs are the same samples at any speed.
    if (std::unique_ptr<StreamPrefetch> prefetch = waits_ ? clip_->TakePrefetch() : nullptr) {
        TakeOver(prefetch->Take(), rate);
        if (ahead_) worker_ = WorkThread([this] { Run(); });
        return;
    }
    aheadFrames_ = ahead_ ? static_cast<int64_t>(AHEAD_SECONDS * rate) : 0;
    capacity_ = Capacity(aheadFrames_, rate);
    ring_ = NewRing(capacity_ * channels_);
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

// The load's decoding becomes this copy's: its ring, its decoder, its end if it found one. The
// copy goes on decoding at once, without waiting for a first read: it was already under way.
void ClipStream::TakeOver(StreamPrefetch::Decoded decoded, int rate) {
    decoder_ = std::move(decoded.decoder);
    aheadFrames_ = static_cast<int64_t>(PREFETCH_AHEAD_SECONDS * rate);
    capacity_ = Capacity(aheadFrames_, rate);
    read_ = true;
    if (!decoded.ring) {  // it found no room for a ring, so it decoded nothing
        ring_ = NewRing(capacity_ * channels_);
        return;
    }
    ring_ = std::move(decoded.ring);
    ringEnd_ = decoded.frames;
    if (decoded.ended) {
        ended_ = true;
        FoundEnd(decoded.endChunk, ringEnd_);
    }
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
        if (WorkToDo()) wake_.notify_one();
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
// A read that has to wait is woken once a second of frames past it is in (or the end), not at
// every chunk: the reads that follow then find theirs, and the two threads do not take turns
// chunk by chunk (thousands of switches on a song whose game frames outrun the decoding).
void ClipStream::WaitFor(int64_t first, int count, std::unique_lock<std::mutex>& lock) {
    if (!ReadCanGo(first + count)) {
        const int64_t target = std::max(first + count, std::min(first + count + clip_->SampleRate(), clip_->Frames()));
        while (!ReadCanGo(target)) {
            wakeAt_ = wakeAt_ < 0 ? target : std::min(wakeAt_, target);
            decoded_.wait(lock);
        }
    }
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

// Decodes the next chunk after ringEnd_ straight into the ring, without the lock on a worker (so
// reads never wait for the file), and counts it in unless a read asked to move meanwhile. The
// slots it fills held the oldest frames: they leave the ring first, so no read copies them
// half written (the ring still keeps half a second before the latest read).
void ClipStream::DecodeChunk(std::unique_lock<std::mutex>& lock) {
    const int64_t at = ringEnd_;
    ringStart_ = std::max(ringStart_, at + CHUNK_FRAMES - capacity_);
    if (ahead_) lock.unlock();
    int64_t got = 0;
    while (got < CHUNK_FRAMES) {
        const int64_t slot = (at + got) % capacity_;
        const int64_t n = std::min(CHUNK_FRAMES - got, capacity_ - slot);
        const auto read =
            static_cast<int64_t>(decoder_->Read(&ring_[static_cast<size_t>(slot * channels_)], static_cast<size_t>(n)));
        got += read;
        if (read < n) break;
    }
    if (ahead_) lock.lock();
    if (seekTo_ >= 0 || ringEnd_ != at) return;
    ringEnd_ += got;
    if (got < CHUNK_FRAMES) {
        ended_ = true;
        FoundEnd(at, ringEnd_);
    }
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

// Whether a read that ends at `end` finds its frames (or the song's end) and no move pending.
bool ClipStream::ReadCanGo(int64_t end) const { return seekTo_ < 0 && (ended_ || ringEnd_ >= end); }

// Wakes the waiting reads once the nearest of their targets is reached.
void ClipStream::WakeReads() {
    if (wakeAt_ < 0 || !ReadCanGo(wakeAt_)) return;
    wakeAt_ = -1;
    decoded_.notify_all();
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
            WakeReads();
            continue;
        }
        DecodeChunk(lock);
        WakeReads();
    }
}

}  // namespace platform::audio
