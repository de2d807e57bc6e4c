#include "platform/audio/decode/ClipWriter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include "platform/audio/AudioClip.h"

namespace platform::audio {

namespace {

// Lengths in a file header only size the buffer; a lying header must not make us reserve
// gigabytes. Longer streams still load, the buffer just grows.
constexpr int64_t MAX_RESERVED_SECONDS = 15 * 60;

// NaN (a damaged float WAV) becomes silence rather than a full-scale click.
int16_t ToPcm16(float x) {
    if (std::isnan(x)) return 0;
    // Clamping comes before the cast, so peaks beyond full scale stay at 32767 or -32768 instead
    // of wrapping to the other sign.
    const float scaled = std::clamp(x * AudioClip::PCM_SCALE, -32768.0f, 32767.0f);
    return static_cast<int16_t>(std::lrint(scaled));
}

// A whole song is megabytes written once from start to end: in 4 KiB pages that is thousands of
// page faults, a fifth of the decoding's time. Asking for large pages where the system offers
// them on request (Linux) makes it a handful; elsewhere, or when refused, nothing changes.
void AdviseLargePages(void* data, size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t PAGE = 4096;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(data) + PAGE - 1) & ~(PAGE - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(PAGE - 1);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace

ClipWriter::ClipWriter(int targetRate) : targetRate_(targetRate) {}

ClipWriter::~ClipWriter() = default;

bool ClipWriter::Begin(int sourceRate, int channels, int64_t expectedFrames, std::string& error) {
    if (channels < 1 || channels > 2) {
        error = std::to_string(channels) + " channels (only mono and stereo play)";
        return false;
    }
    if (!AudioClip::IsSupportedRate(sourceRate)) {
        error = "unsupported sample rate " + std::to_string(sourceRate) + " Hz";
        return false;
    }
    if (!AudioClip::IsSupportedRate(targetRate_)) {
        error = "unsupported target rate " + std::to_string(targetRate_) + " Hz";
        return false;
    }
    channels_ = channels;
    if (expectedFrames > 0) {
        const int64_t cap = MAX_RESERVED_SECONDS * sourceRate;
        // Resampling may give a few frames more than the exact ratio.
        const int64_t slack = sourceRate != targetRate_ ? 4096 : 0;
        const int64_t frames = std::min(expectedFrames, cap) * targetRate_ / sourceRate + slack;
        samples_.reserve(static_cast<size_t>(frames * channels));
        AdviseLargePages(samples_.data(), samples_.capacity() * sizeof(int16_t));
    }
    if (sourceRate != targetRate_) {
        worker_ = std::make_unique<ResampleWorker>(sourceRate, targetRate_, channels, QUALITY,
                                                   [this](const int16_t* out, size_t n) { Store(out, n); });
        if (!worker_->Ok()) {
            error = "cannot resample " + std::to_string(sourceRate) + " Hz: " + worker_->Error();
            worker_.reset();
            return false;
        }
        pending_.reserve(BLOCK_FRAMES * channels);
    }
    return true;
}

void ClipWriter::Write(const float* interleaved, size_t frames) {
    if (channels_ == 0 || frames == 0) return;
    framesIn_ += static_cast<int64_t>(frames);
    if (worker_) {
        Gather(interleaved, frames * channels_, [](float x) { return x; });
        return;
    }
    const size_t start = samples_.size();
    samples_.resize(start + frames * channels_);
    std::transform(interleaved, interleaved + frames * channels_, samples_.begin() + static_cast<std::ptrdiff_t>(start),
                   ToPcm16);
}

void ClipWriter::Write(const int16_t* interleaved, size_t frames) {
    if (channels_ == 0 || frames == 0) return;
    framesIn_ += static_cast<int64_t>(frames);
    if (worker_) {
        // The resampler takes floats, so 16-bit input is scaled down by the same PCM_SCALE that
        // ToPcm16 multiplies by.
        Gather(interleaved, frames * channels_, [](int16_t x) { return x / AudioClip::PCM_SCALE; });
        return;
    }
    Store(interleaved, frames * channels_);
}

// Blocks of BLOCK_FRAMES, whatever size the decoder's frames come in.
template <typename Sample, typename ToFloat>
void ClipWriter::Gather(const Sample* interleaved, size_t samples, ToFloat toFloat) {
    const size_t block = BLOCK_FRAMES * channels_;
    while (samples > 0) {
        const size_t n = std::min(samples, block - pending_.size());
        std::transform(interleaved, interleaved + n, std::back_inserter(pending_), toFloat);
        interleaved += n;
        samples -= n;
        // The loop relies on Submit leaving room in pending_: if it stayed full, n would be 0 and
        // the loop would not end.
        if (pending_.size() == block) worker_->Submit(pending_);
    }
}

void ClipWriter::Finish() {
    if (worker_) {
        // The last block is usually partial and must go in before the worker is told to finish, or
        // the end of the song would be lost.
        if (!pending_.empty()) worker_->Submit(pending_);
        const bool ok = worker_->Finish();
        // The worker goes before the throw, so its callback can no longer reach samples_ on either
        // way out.
        worker_.reset();
        if (!ok) throw std::bad_alloc();
    }
    // Only worth a copy when a header overestimated the length by a fair margin.
    if (samples_.capacity() > samples_.size() + samples_.size() / 50 + 65536) samples_.shrink_to_fit();
}

int64_t ClipWriter::Frames() const { return channels_ == 0 ? 0 : static_cast<int64_t>(samples_.size() / channels_); }

void ClipWriter::Store(const int16_t* interleaved, size_t samples) {
    samples_.insert(samples_.end(), interleaved, interleaved + samples);
}

}  // namespace platform::audio
