// The 1024-point real transform behind the analyser, library against library: KissFFT (the
// browser's), FFTW3 in single precision with estimated plans (with SIMD and without) and measured
// ones, and the whole SpectrumAnalyzer::Compute (window, transform, 512 magnitudes) as the game runs it.
// Input: a fixed pseudo-random frame, the same for every library. Leaves out accuracy (the
// analyser's tests hold the normalisation) and any transform size but the game's.
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <kiss_fftr.h>

#include <cstdint>
#include <vector>

#include "platform/audio/SpectrumAnalyzer.h"

namespace {

constexpr int N = platform::audio::SpectrumAnalyzer::WINDOW_SIZE;

std::vector<float> Frame() {
    std::vector<float> v(N);
    uint32_t x = 12345;
    for (float& s : v) {
        x = x * 1664525u + 1013904223u;
        s = static_cast<float>(x >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

void KissFft(benchmark::State& state) {
    kiss_fftr_cfg cfg = kiss_fftr_alloc(N, 0, nullptr, nullptr);
    std::vector<float> in = Frame();
    std::vector<kiss_fft_cpx> out(N / 2 + 1);
    for (auto _ : state) {
        kiss_fftr(cfg, in.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    kiss_fftr_free(cfg);
}

void Fftw(benchmark::State& state, unsigned flags) {
    float* in = fftwf_alloc_real(N);
    fftwf_complex* out = fftwf_alloc_complex(N / 2 + 1);
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(N, in, out, flags);  // may scribble on `in`
    const std::vector<float> frame = Frame();
    std::copy(frame.begin(), frame.end(), in);
    for (auto _ : state) {
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(out);
    fftwf_free(in);
}

// What choosing a plan costs at start-up, once per analyser.
void FftwPlan(benchmark::State& state, unsigned flags) {
    float* in = fftwf_alloc_real(N);
    fftwf_complex* out = fftwf_alloc_complex(N / 2 + 1);
    for (auto _ : state) {
        fftwf_forget_wisdom();
        fftwf_plan plan = fftwf_plan_dft_r2c_1d(N, in, out, flags);
        benchmark::DoNotOptimize(plan);
        fftwf_destroy_plan(plan);
    }
    fftwf_free(out);
    fftwf_free(in);
}

void Analyzer(benchmark::State& state) {
    platform::audio::SpectrumAnalyzer analyzer;
    const std::vector<float> frame = Frame();
    std::vector<float> out(platform::audio::SpectrumAnalyzer::BIN_COUNT);
    for (auto _ : state) {
        std::copy(frame.begin(), frame.end(), analyzer.Input());
        analyzer.Compute(out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
}

}  // namespace

BENCHMARK(KissFft);
BENCHMARK_CAPTURE(Fftw, estimate, FFTW_ESTIMATE);
BENCHMARK_CAPTURE(Fftw, estimate_scalar, FFTW_ESTIMATE | FFTW_NO_SIMD);
BENCHMARK_CAPTURE(Fftw, measure, FFTW_MEASURE);
BENCHMARK_CAPTURE(Fftw, patient, FFTW_PATIENT);
BENCHMARK_CAPTURE(FftwPlan, estimate, FFTW_ESTIMATE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FftwPlan, measure, FFTW_MEASURE)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Analyzer);
BENCHMARK_MAIN();
