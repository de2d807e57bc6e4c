// The desktop's transform: FFTW3's single-precision real transform. The plan is estimated, not
// measured: measuring costs about 100 ms at start for a transform a few per cent faster, and an
// estimated plan is the same on every run of one machine. FFTW picks its SIMD kernels from the
// processor, so the last bits of a bin may differ between machines of other instruction sets.
#include "platform/audio/RealFft.h"

#include <fftw3.h>

#include <mutex>

namespace platform::audio {

namespace {

// FFTW's planner shares tables across all plans and is not safe to call from two threads at
// once; running a finished plan is.
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

RealFft::RealFft(int size) : size_(size) {
    input_ = fftwf_alloc_real(static_cast<size_t>(size));
    output_ = reinterpret_cast<float*>(fftwf_alloc_complex(static_cast<size_t>(size / 2 + 1)));
    std::lock_guard<std::mutex> lock(PlannerLock());
    plan_ = fftwf_plan_dft_r2c_1d(size, input_, reinterpret_cast<fftwf_complex*>(output_), FFTW_ESTIMATE);
    for (int i = 0; i < size; ++i) input_[i] = 0.0f;
}

RealFft::~RealFft() {
    {
        std::lock_guard<std::mutex> lock(PlannerLock());
        fftwf_destroy_plan(static_cast<fftwf_plan>(plan_));
    }
    fftwf_free(output_);
    fftwf_free(input_);
}

void RealFft::Run() { fftwf_execute(static_cast<fftwf_plan>(plan_)); }

}  // namespace platform::audio
