#include "platform/engine/Random.h"

namespace platform {

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) { state_ = seed; }

// splitmix64: tiny, fast and well distributed; good enough for gameplay picks.
uint64_t Random::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r = Next();
    while (r >= limit) r = Next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r % span));
}

float Random::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ULL << 24); }

}  // namespace platform
