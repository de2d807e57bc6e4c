#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <stdexcept>
#include <system_error>

#include "platform/audio/decode/ClipWriter.h"
#include "platform/audio/decode/Mp3Decoder.h"
#include "platform/audio/decode/PcmStream.h"
#include "platform/audio/decode/WavDecoder.h"
#include "platform/engine/Log.h"

namespace platform::audio {

namespace {

std::shared_ptr<AudioClip> Refuse(const std::string& what, const std::string& reason) {
    Log::Write("Audio: cannot load \"" + what + "\": " + reason);
    return nullptr;
}

// Any RIFF container goes to the WAV reader, which names what it cannot read; everything
// else is tried as MPEG audio, which may start with tags or a little junk.
bool LooksLikeRiff(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 4> magic{};
    in.read(magic.data(), magic.size());
    if (in.gcount() != 4) return false;
    const std::string tag(magic.data(), magic.size());
    return tag == "RIFF" || tag == "RF64";
}

// Checks that decoding can even start; empty string when it can.
std::string FileProblem(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return "no such file";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read its size: " + ec.message();
    if (size == 0) return "the file is empty";
    return {};
}

std::string SampleProblem(const std::vector<float>& interleaved, int channels) {
    if (channels < 1 || channels > 2) return std::to_string(channels) + " channels (only mono and stereo play)";
    if (interleaved.empty()) return "no samples";
    if (interleaved.size() % channels != 0) return "the sample count is not a whole number of frames";
    return {};
}

bool Decode(const std::string& path, ClipWriter& writer, std::string& error, std::string& note) {
    if (LooksLikeRiff(path)) return WavDecoder::Decode(path, writer, error, note);
    return Mp3Decoder::Decode(path, writer, error, note);
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int rate, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      rate_(rate),
      frames_(static_cast<int64_t>(samples.size()) / channels),
      samples_(std::move(samples)),
      playable_(frames_) {}

AudioClip::AudioClip(std::string name, std::string path, int channels, int rate, int64_t frames)
    : name_(std::move(name)),
      path_(std::move(path)),
      channels_(channels),
      rate_(rate),
      frames_(frames),
      playable_(frames) {}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, int targetRate, double streamAfterSeconds) {
    std::string error;
    auto clip = LoadFile(path, targetRate, error, streamAfterSeconds);
    if (!clip) return Refuse(path, error);
    return clip;
}

// A long MP3 is measured, not decoded: libmpg123 reads its frame headers once for the exact
// length. nullptr with an empty `error` when the file is not one that streams.
std::shared_ptr<AudioClip> AudioClip::OpenStreamed(const std::string& path, int targetRate, double streamAfterSeconds,
                                                   std::string& error) {
    if (LooksLikeRiff(path)) return nullptr;
    std::string ignored;  // whatever fails here, the whole-clip load names it properly
    auto stream = PcmStream::Open(path, targetRate, false, ignored);
    if (!stream) return nullptr;
    // The Info header's length (or the library's estimate from the file size) picks the way.
    const int64_t estimate = stream->Frames();
    if (estimate < 0 || static_cast<double>(estimate) <= streamAfterSeconds * targetRate) return nullptr;
    stream = PcmStream::Open(path, targetRate, true, error);
    if (!stream) return nullptr;
    const int64_t frames = stream->Frames();
    if (frames <= 0) {
        error = "no audio frame decodes";
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::filesystem::path(path).filename().string(), path, stream->Channels(), targetRate, frames));
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path, int targetRate, std::string& error,
                                               double streamAfterSeconds) {
    error.clear();
    if (!IsSupportedRate(targetRate)) error = "unsupported target rate " + std::to_string(targetRate);
    if (error.empty()) error = FileProblem(path);
    if (!error.empty()) return nullptr;
    try {
        if (auto streamed = OpenStreamed(path, targetRate, streamAfterSeconds, error)) return streamed;
        if (!error.empty()) return nullptr;
        ClipWriter writer(targetRate);
        std::string note;
        if (!Decode(path, writer, error, note)) return nullptr;
        writer.Finish();
        if (writer.Frames() == 0) {
            error = "no audio frame decodes";
            return nullptr;
        }
        // A damaged tail is not worth losing the song over: keep what decoded and say so.
        if (!note.empty()) Log::Write("Audio: \"" + path + "\": " + note);
        const int channels = writer.Channels();
        return std::shared_ptr<AudioClip>(
            new AudioClip(std::filesystem::path(path).filename().string(), channels, targetRate, writer.TakeSamples()));
    } catch (const std::bad_alloc&) {
        error = "not enough memory to hold it";
    } catch (const std::exception& e) {  // e.g. no thread for the resampler
        error = e.what();
    }
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadWithHeardCopy(const std::string& path, int rate, int heardRate,
                                                        std::string& error, double streamAfterSeconds) {
    auto clip = LoadFile(path, rate, error, streamAfterSeconds);
    if (!clip || heardRate == rate) return clip;
    // The heard copy goes the way the clip went: streamed at any length, or whole at any length.
    const double heardStreamAfter = clip->Streams() ? 0.0 : std::numeric_limits<double>::max();
    std::string heardError;
    auto heard = LoadFile(path, heardRate, heardError, heardStreamAfter);
    if (!heard) {
        Log::Write("Audio: \"" + path + "\": no copy at " + std::to_string(heardRate) + " Hz (" + heardError +
                   "); it is converted when it plays");
        return clip;
    }
    std::lock_guard lock(clip->copyMutex_);
    clip->copy_ = std::move(heard);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CopyAt(int rate) const {
    std::lock_guard lock(copyMutex_);
    if (copy_ && copy_->SampleRate() == rate) return copy_;
    auto copy = Resampled(rate);
    if (copy) copy_ = copy;
    return copy;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<float>& interleaved, int channels, int rate,
                                                  std::string name) {
    ClipWriter writer(rate);
    std::string error = SampleProblem(interleaved, channels);
    if (error.empty()) writer.Begin(rate, channels, static_cast<int64_t>(interleaved.size()) / channels, error);
    if (!error.empty()) {
        Log::Write("Audio: cannot make clip \"" + name + "\": " + error);
        return nullptr;
    }
    writer.Write(interleaved.data(), interleaved.size() / channels);
    writer.Finish();
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, rate, writer.TakeSamples()));
}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (Streams() || frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_) return 0.0f;
    return samples_[static_cast<size_t>(frame * channels_ + channel)] / PCM_SCALE;
}

void AudioClip::StreamEndedEarly(int64_t frame, const std::string& reason) const {
    int64_t playable = playable_.load(std::memory_order_acquire);
    while (frame < playable) {
        if (!playable_.compare_exchange_weak(playable, frame, std::memory_order_acq_rel)) continue;
        // Only the note that first cut the clip short is written: both copies of a song meet
        // the same broken file.
        if (playable == frames_)
            Log::Write("Audio: \"" + path_ + "\" stopped reading at " +
                       std::to_string(static_cast<double>(frame) / rate_) + " s (" + reason + "); the song ends there");
        return;
    }
}

size_t AudioClip::MemoryBytes() const {
    return sizeof(*this) + name_.capacity() + samples_.capacity() * sizeof(int16_t);
}

std::shared_ptr<AudioClip> AudioClip::Resampled(int rate) const {
    std::string error;
    if (Streams()) {
        // Each stream resamples from the file itself; streaming at any length keeps it streamed.
        auto clip = LoadFile(path_, rate, error, 0.0);
        if (clip) return clip;
        Log::Write("Audio: cannot convert clip \"" + name_ + "\" to " + std::to_string(rate) + " Hz: " + error);
        return nullptr;
    }
    try {
        ClipWriter writer(rate);
        if (writer.Begin(rate_, channels_, frames_, error)) {
            writer.Write(samples_.data(), static_cast<size_t>(frames_));
            writer.Finish();
            return std::shared_ptr<AudioClip>(new AudioClip(name_, channels_, rate, writer.TakeSamples()));
        }
    } catch (const std::exception& e) {  // no memory, or no thread for the resampler
        error = e.what();
    }
    Log::Write("Audio: cannot convert clip \"" + name_ + "\" to " + std::to_string(rate) + " Hz: " + error);
    return nullptr;
}

}  // namespace platform::audio
