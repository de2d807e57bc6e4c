// Resampler: converts a stream of interleaved float frames from one sample rate to another, in
// chunks, straight into the clip's 16-bit form (rounded and clipped by libsoxr, undithered), so
// a whole song never sits in memory at both rates. Used once per clip at load time; mixing then
// never resamples. Leaves out rate changes in the middle of a stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct soxr;

namespace platform::audio {

// Filter recipes, fastest first. Low and Medium are clean for 16-bit storage.
enum class ResampleQuality { Quick, Low, Medium, High };

class Resampler {
public:
    Resampler(int inRate, int outRate, int channels, ResampleQuality quality);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    // False when the library refused the set-up; Error() then says why.
    bool Ok() const { return state_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Converts the next `frames` input frames. The returned frames stay valid until the next call.
    std::span<const int16_t> Process(const float* interleaved, size_t frames);
    // The tail that the filter still holds; call once, after the last Process.
    std::span<const int16_t> Flush();

private:
    void EnsureRoom(size_t frames);

    soxr* state_ = nullptr;
    std::string error_;
    int channels_;
    double ratio_;
    std::vector<int16_t> out_;
};

}  // namespace platform::audio
