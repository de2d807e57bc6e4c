#include "platform/audio/decode/PcmStream.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "platform/audio/decode/ClipWriter.h"

namespace platform::audio {

std::unique_ptr<PcmStream> PcmStream::Open(const std::string& path, int targetRate, bool scan, std::string& error) {
    std::unique_ptr<PcmStream> stream(new PcmStream(path, targetRate));
    if (!stream->Start()) {
        error = stream->error_;
        return nullptr;
    }
    if (scan && !stream->file_.Scan(error)) return nullptr;
    // Taken after the scan, which makes the length exact; without one it may be an estimate or
    // negative.
    stream->sourceFrames_ = stream->file_.Length();
    return stream;
}

PcmStream::PcmStream(std::string path, int targetRate) : path_(std::move(path)), targetRate_(targetRate) {}

PcmStream::~PcmStream() { StopWorker(); }

// Ends the worker (it finishes what it holds first) and drops its results.
void PcmStream::StopWorker() {
    worker_.reset();
    std::lock_guard lock(outMutex_);
    for (auto& block : out_) spareOut_.push_back(std::move(block));
    out_.clear();
    awaited_ = 0;
}

// (Re)opens the file at the start of the song with a fresh resampler.
bool PcmStream::Start() {
    error_.clear();
    position_ = 0;
    inputDone_ = flushed_ = false;
    leftover_ = nullptr;
    leftoverFrames_ = 0;
    pending_.clear();
    ready_ = nullptr;
    readyFrames_ = readyPos_ = 0;
    StopWorker();
    resamples_ = false;
    if (!file_.Open(path_, targetRate_, error_)) return false;
    if (file_.Channels() < 1 || file_.Channels() > 2) {
        error_ = std::to_string(file_.Channels()) + " channels (only mono and stereo play)";
        return false;
    }
    if (file_.Pcm16()) return true;
    resamples_ = true;
    // The worker's thread starts at the first read: a stream opened only to measure the song
    // never starts one. Its set-up is checked here, so a refused rate fails the open.
    Resampler probe(file_.Rate(), targetRate_, file_.Channels(), ClipWriter::QUALITY);
    if (!probe.Ok()) {
        error_ = "cannot resample " + std::to_string(file_.Rate()) + " Hz: " + probe.Error();
        return false;
    }
    return true;
}

int64_t PcmStream::Frames() const {
    if (sourceFrames_ < 0) return -1;
    if (!resamples_) return sourceFrames_;
    // round(n * out / in), halves up, in integers: what the resampler gives for the whole stream.
    const int64_t in = file_.Rate();
    return (sourceFrames_ * targetRate_ * 2 + in) / (2 * in);
}

size_t PcmStream::Read(int16_t* out, size_t frames) {
    const int channels = file_.Channels();
    size_t done = 0;
    while (done < frames) {
        // Refill runs only once the ready frames are used up, since it overwrites them. A short
        // count therefore means the song ended or stopped decoding.
        if (readyPos_ == readyFrames_ && !Refill()) break;
        const size_t n = std::min(frames - done, readyFrames_ - readyPos_);
        std::memcpy(out + done * channels, ready_ + readyPos_ * channels, n * channels * sizeof(int16_t));
        done += n;
        readyPos_ += n;
    }
    // Counts frames at the clip rate, the unit that Seek compares against.
    position_ += static_cast<int64_t>(done);
    return done;
}

// Makes the next frames ready; false at the end of what decodes.
bool PcmStream::Refill() {
    ready_ = nullptr;
    readyFrames_ = readyPos_ = 0;
    if (resamples_) return RefillResampled();
    if (inputDone_) return false;
    const void* audio = nullptr;
    size_t frames = 0;
    if (file_.Decode(audio, frames, error_) != Mp3File::Next::Audio) {
        inputDone_ = true;
        return false;
    }
    ready_ = static_cast<const int16_t*>(audio);
    readyFrames_ = frames;
    return true;
}

bool PcmStream::RefillResampled() {
    if (!worker_ && !flushed_) {
        worker_ = std::make_unique<ResampleWorker>(file_.Rate(), targetRate_, file_.Channels(), ClipWriter::QUALITY,
                                                   [this](const int16_t* out, size_t n) { Resampled(out, n); });
        pending_.reserve(ClipWriter::BLOCK_FRAMES * file_.Channels());
    }
    while (readyFrames_ == 0) {
        if (!FeedWorker()) return false;
        if (!TakeResampled()) return false;
    }
    return true;
}

// Hands the worker blocks until AHEAD_BLOCKS are with it or waiting to be taken, and the tail once the song has run
// out: the same blocks and flush as a whole-clip load. False when the worker ran out of memory.
bool PcmStream::FeedWorker() {
    while (!flushed_) {
        {
            std::lock_guard lock(outMutex_);
            // Results not taken yet count too, or a fast worker would pile up the whole song.
            if (awaited_ + out_.size() >= AHEAD_BLOCKS) return true;
            ++awaited_;
        }
        if (GatherBlock()) {
            worker_->Submit(pending_);
            continue;
        }
        // The last, partial block went in above; Finish resamples the rest and the filter's tail.
        flushed_ = true;
        if (!worker_->Finish()) {
            error_ = "out of memory while resampling";
            return false;
        }
    }
    return true;
}

// Waits for the worker's next result and makes it the frames ready to hand out; false when
// nothing more comes. A failed worker never answers, so the wait looks at it now and then.
bool PcmStream::TakeResampled() {
    std::unique_lock lock(outMutex_);
    for (;;) {
        if (!out_.empty()) break;
        if (awaited_ == 0) return !flushed_;  // all in; with the song not over, feed the next block
        outReady_.wait_for(lock, std::chrono::milliseconds(100));
        if (!out_.empty()) break;
        if (flushed_) return false;  // Finish has returned: nothing more is on its way
        if (worker_->Failed()) {
            error_ = "out of memory while resampling";
            return false;
        }
    }
    if (current_.capacity() > 0) spareOut_.push_back(std::move(current_));
    current_ = std::move(out_.front());
    out_.pop_front();
    ready_ = current_.data();
    readyFrames_ = current_.size() / static_cast<size_t>(file_.Channels());
    return true;
}

// On the worker's thread, in stream order: one call per block and one for the tail.
void PcmStream::Resampled(const int16_t* interleaved, size_t samples) {
    std::lock_guard lock(outMutex_);
    std::vector<int16_t> block;
    if (!spareOut_.empty()) {
        block = std::move(spareOut_.back());
        spareOut_.pop_back();
    }
    block.assign(interleaved, interleaved + samples);
    out_.push_back(std::move(block));
    if (awaited_ > 0) --awaited_;
    outReady_.notify_all();
}

// Fills `pending_` to one whole block, or with what is left at the end; false when empty.
bool PcmStream::GatherBlock() {
    const int channels = file_.Channels();
    const size_t block = ClipWriter::BLOCK_FRAMES * channels;
    pending_.reserve(block);  // a buffer handed back by the worker has the room already
    while (pending_.size() < block) {
        if (leftoverFrames_ == 0) {
            if (inputDone_) break;
            const void* audio = nullptr;
            // A damaged tail ends the song where it breaks, as the whole-clip load keeps what decoded.
            if (file_.Decode(audio, leftoverFrames_, error_) != Mp3File::Next::Audio) {
                inputDone_ = true;
                leftoverFrames_ = 0;
                break;
            }
            leftover_ = static_cast<const float*>(audio);
        }
        const size_t n = std::min((block - pending_.size()) / channels, leftoverFrames_);
        pending_.insert(pending_.end(), leftover_, leftover_ + n * channels);
        leftover_ += n * channels;
        leftoverFrames_ -= n;
    }
    return !pending_.empty();
}

bool PcmStream::Seek(int64_t frame) {
    frame = std::max<int64_t>(0, frame);
    if (!resamples_) {
        if (!file_.Seek(frame, error_)) return false;
        position_ = frame;
        inputDone_ = false;
        ready_ = nullptr;
        readyFrames_ = readyPos_ = 0;
        error_.clear();
        return true;
    }
    if (frame < position_ && !Start()) return false;
    return Skip(frame - position_);
}

// Reads and discards in pieces, 10000 frames as 4096, 4096 and 1808; Read moves position_ along.
// False when the song ends first, with position_ left at that end.
bool PcmStream::Skip(int64_t frames) {
    std::vector<int16_t> scratch(4096 * static_cast<size_t>(file_.Channels()));
    while (frames > 0) {
        const size_t want = static_cast<size_t>(std::min<int64_t>(frames, 4096));
        const size_t got = Read(scratch.data(), want);
        frames -= static_cast<int64_t>(got);
        if (got < want) return false;
    }
    return true;
}

}  // namespace platform::audio
