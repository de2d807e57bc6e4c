/*
 * Decodes a song piece by piece and hands out 16-bit frames at the clip rate. Read copies from the
 * ready_ span and calls Refill when that runs out. Refill takes decoder output as it is when the
 * rates match; otherwise it has GatherBlock fill pending_ and passes the block through the
 * resampler. ready_ and leftover_ point into buffers owned elsewhere, so they must be used up or
 * cleared before the next decode or a reopening. A null resampler_ is what marks the direct path
 * throughout.
 */
#include "platform/audio/decode/PcmStream.h"

#include <algorithm>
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

PcmStream::~PcmStream() = default;

// (Re)opens the file at the start of the song with a fresh resampler.
bool PcmStream::Start() {
    error_.clear();
    position_ = 0;
    inputDone_ = flushed_ = false;
    // The old pointers are dropped before Open replaces the decoder whose memory they may refer
    // to.
    leftover_ = nullptr;
    leftoverFrames_ = 0;
    pending_.clear();
    ready_ = nullptr;
    readyFrames_ = readyPos_ = 0;
    resampler_.reset();
    if (!file_.Open(path_, targetRate_, error_)) return false;
    if (file_.Channels() < 1 || file_.Channels() > 2) {
        error_ = std::to_string(file_.Channels()) + " channels (only mono and stereo play)";
        return false;
    }
    if (file_.Pcm16()) return true;
    resampler_ = std::make_unique<Resampler>(file_.Rate(), targetRate_, file_.Channels(), ClipWriter::QUALITY);
    if (!resampler_->Ok()) {
        error_ = "cannot resample " + std::to_string(file_.Rate()) + " Hz: " + resampler_->Error();
        return false;
    }
    pending_.reserve(ClipWriter::BLOCK_FRAMES * file_.Channels());
    return true;
}

int64_t PcmStream::Frames() const {
    if (sourceFrames_ < 0) return -1;
    if (!resampler_) return sourceFrames_;
    // round(n * out / in), halves up, in integers: what the resampler gives for the whole stream.
    const int64_t in = file_.Rate();
    // With 1000 frames from 48000 to 44100 Hz the exact ratio is 918.75, and (88200000 + 48000) /
    // 96000 gives 919.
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
    const int channels = file_.Channels();
    // A block can go into the resampler without any frames coming out yet, so an empty result
    // means try again, not the end.
    while (readyFrames_ == 0) {
        if (!resampler_) {
            if (inputDone_) return false;
            const void* audio = nullptr;
            size_t frames = 0;
            const Mp3File::Next next = file_.Decode(audio, frames, error_);
            if (next != Mp3File::Next::Audio) {
                inputDone_ = true;
                return false;
            }
            ready_ = static_cast<const int16_t*>(audio);
            readyFrames_ = frames;
            continue;
        }
        std::span<const int16_t> out;
        if (GatherBlock()) {
            out = resampler_->Process(pending_.data(), pending_.size() / channels);
            pending_.clear();
        } else if (!flushed_) {
            // As the whole-clip load ends: the last, partial block went through above; now the tail.
            out = resampler_->Flush();
            flushed_ = true;
        } else {
            return false;
        }
        ready_ = out.data();
        readyFrames_ = out.size() / channels;
    }
    return true;
}

// Fills `pending_` to one whole block, or with what is left at the end; false when empty.
bool PcmStream::GatherBlock() {
    const int channels = file_.Channels();
    const size_t block = ClipWriter::BLOCK_FRAMES * channels;
    while (pending_.size() < block) {
        // Decoded data lasts only until the next Decode call, so the rest of a frame is used
        // first. With 1152-frame pieces, 28 make 32256 frames; the 29th gives 512 to fill the
        // block and leaves 640 for the next one.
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

// Takes a frame at the clip rate. Without a resampler that is also the file's rate, so the decoder
// can jump there. With one, the stream decodes its way to the target, so the filter has seen the
// same input as in unbroken play. From 100000, a seek to 130000 skips 30000 frames, while one to
// 90000 reopens the file and skips 90000, so going back costs more the later the target lies.
bool PcmStream::Seek(int64_t frame) {
    frame = std::max<int64_t>(0, frame);
    if (!resampler_) {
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
