// SpectrumAnalyzer: the magnitude spectrum of 1024 samples, Blackman-Harris windowed (4-term),
// as 512 bins, with RealFft (FFTW3 on the desktop, KissFFT in the browser). Buffers are made
// once, in the constructor, so a call allocates nothing. One caller at a time (the main thread). Knows nothing of
// sources.
//
// Normalisation, fixed because the game's band values and lane thresholds depend on it:
// bin k = |X[k]| * 2 / sum(window), so a full-scale sine centred on bin k reads 1.0 at bin k
// (and a sine of amplitude a reads a). Bin 0 reads twice the mean; the Nyquist bin is dropped.
#pragma once

#include <vector>

#include "platform/audio/RealFft.h"

namespace platform::audio {

class SpectrumAnalyzer {
public:
    static constexpr int WINDOW_SIZE = 1024;
    static constexpr int BIN_COUNT = WINDOW_SIZE / 2;

    SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    // WINDOW_SIZE samples, oldest first, for the caller to fill before Compute.
    float* Input() { return fft_.Input(); }
    // Windows Input() and writes min(count, BIN_COUNT) magnitudes to out; any further
    // entries up to count read 0.
    void Compute(float* out, int count);

private:
    RealFft fft_;
    std::vector<float> window_;
    float scale_;
};

}  // namespace platform::audio
