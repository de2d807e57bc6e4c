// Random: seedable uniform integers. The draw is our own (not std::uniform_int_distribution)
// so that one seed gives the same sequence with every standard library, which keeps
// headless runs byte-identical across machines.
#pragma once

#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed5eedULL);
    void Seed(uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1).
    float Value();

private:
    uint64_t Next();
    uint64_t state_;
};

}  // namespace platform
