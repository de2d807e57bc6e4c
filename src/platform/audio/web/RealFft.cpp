// The browser's transform: KissFFT's real transform, built for WebAssembly from Debian's source
// with the other libraries. Its bins agree with the desktop's to float rounding.
#include "platform/audio/RealFft.h"

#include <kiss_fftr.h>

namespace platform::audio {

RealFft::RealFft(int size) : size_(size) {
    input_ = new float[static_cast<size_t>(size)]();
    output_ = new float[static_cast<size_t>(size + 2)]();  // kiss_fft_cpx is a (real, imaginary) pair
    plan_ = kiss_fftr_alloc(size, 0, nullptr, nullptr);
}

RealFft::~RealFft() {
    kiss_fftr_free(static_cast<kiss_fftr_cfg>(plan_));
    delete[] output_;
    delete[] input_;
}

void RealFft::Run() { kiss_fftr(static_cast<kiss_fftr_cfg>(plan_), input_, reinterpret_cast<kiss_fft_cpx*>(output_)); }

}  // namespace platform::audio
