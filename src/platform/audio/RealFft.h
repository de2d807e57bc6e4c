// RealFft: the forward transform of a fixed number of real samples into size / 2 + 1 complex
// bins, unscaled (X[k] = sum x[n] e^(-2 pi i k n / size)). Its buffers are made once, so a run
// allocates nothing. The desktop runs FFTW3 in single precision (native/), the browser KissFFT
// (web/), behind this one interface. Used by SpectrumAnalyzer; leaves out inverse transforms.
#pragma once

namespace platform::audio {

class RealFft {
public:
    // `size` even and positive.
    explicit RealFft(int size);
    ~RealFft();
    RealFft(const RealFft&) = delete;
    RealFft& operator=(const RealFft&) = delete;

    int Size() const { return size_; }
    // Size() samples for the caller to fill before Run; Run may overwrite them.
    float* Input() { return input_; }
    // After Run: Size() / 2 + 1 bins as (real, imaginary) pairs.
    const float* Output() const { return output_; }
    void Run();

private:
    int size_;
    float* input_ = nullptr;
    float* output_ = nullptr;
    void* plan_ = nullptr;  // the library's own set-up
};

}  // namespace platform::audio
