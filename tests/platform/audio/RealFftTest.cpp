// Tests of RealFft, whichever library this build has: every bin of a frame of noise against a
// direct DFT in double precision, the layout (bin 0 and the Nyquist bin are real), and that a
// second run of one set-up and two set-ups side by side give the same bins.
#include "platform/audio/RealFft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

namespace platform::audio {
namespace {

constexpr int N = 1024;

std::vector<float> Noise(uint32_t seed) {
    std::vector<float> v(N);
    for (float& s : v) {
        seed = seed * 1664525u + 1013904223u;
        s = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    }
    return v;
}

std::vector<std::complex<double>> Dft(const std::vector<float>& x) {
    std::vector<std::complex<double>> out(N / 2 + 1);
    for (int k = 0; k <= N / 2; ++k) {
        for (int n = 0; n < N; ++n)
            out[k] += std::polar(static_cast<double>(x[n]), -2.0 * std::numbers::pi * k * n / N);
    }
    return out;
}

std::vector<float> Transform(RealFft& fft, const std::vector<float>& x) {
    std::copy(x.begin(), x.end(), fft.Input());
    fft.Run();
    return {fft.Output(), fft.Output() + N + 2};
}

TEST(RealFft, EveryBinMatchesADirectTransformUnscaled) {
    RealFft fft(N);
    ASSERT_EQ(fft.Size(), N);
    const std::vector<float> x = Noise(7);
    const std::vector<float> got = Transform(fft, x);
    const auto want = Dft(x);
    // The noise's bins are about sqrt(N) / 3.5 = 9 in size; float rounding over ten stages
    // stays far below 1e-3 of that.
    for (int k = 0; k <= N / 2; ++k) {
        EXPECT_NEAR(got[2 * k], want[k].real(), 2e-3) << k;
        EXPECT_NEAR(got[2 * k + 1], want[k].imag(), 2e-3) << k;
    }
    EXPECT_EQ(got[1], 0.0f);      // bin 0 is real
    EXPECT_EQ(got[N + 1], 0.0f);  // and so is the Nyquist bin
}

TEST(RealFft, RunsAgainAndSideBySideGiveTheSameBits) {
    RealFft a(N);
    RealFft b(N);
    const std::vector<float> x = Noise(11);
    const std::vector<float> first = Transform(a, x);
    Transform(a, Noise(12));  // another frame in between
    EXPECT_EQ(Transform(a, x), first);
    EXPECT_EQ(Transform(b, x), first);
}

}  // namespace
}  // namespace platform::audio
