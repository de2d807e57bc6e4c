#include "platform/audio/SpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform::audio {

namespace {

// The periodic form of the window (divided by N, not N - 1), the one that suits a DFT frame.
std::vector<float> BlackmanHarris(int n) {
    constexpr double a0 = 0.35875, a1 = 0.48829, a2 = 0.14128, a3 = 0.01168;
    std::vector<float> w(n);
    for (int i = 0; i < n; ++i) {
        const double x = 2.0 * std::numbers::pi * i / n;
        w[i] = static_cast<float>(a0 - a1 * std::cos(x) + a2 * std::cos(2 * x) - a3 * std::cos(3 * x));
    }
    return w;
}

}  // namespace

SpectrumAnalyzer::SpectrumAnalyzer()
    : fft_(WINDOW_SIZE),
      window_(BlackmanHarris(WINDOW_SIZE)),
      scale_(2.0f / std::accumulate(window_.begin(), window_.end(), 0.0f)) {}

void SpectrumAnalyzer::Compute(float* out, int count) {
    if (!out || count <= 0) return;
    float* input = fft_.Input();
    for (int i = 0; i < WINDOW_SIZE; ++i) input[i] *= window_[i];
    fft_.Run();
    const float* bins = fft_.Output();
    const int n = std::min(count, BIN_COUNT);
    // Plain sqrt, not hypot: the window keeps magnitudes far from overflow, and hypot costs more.
    for (int k = 0; k < n; ++k) {
        const float re = bins[2 * k];
        const float im = bins[2 * k + 1];
        out[k] = std::sqrt(re * re + im * im) * scale_;
    }
    std::fill(out + n, out + count, 0.0f);
}

}  // namespace platform::audio
