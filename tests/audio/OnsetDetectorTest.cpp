// The onset detector on band sequences made here: a sound that starts is found once, at its
// start, reported DELAY steps later; steady sound, silence and slow swells are not onsets;
// the bright rise is brighter than the deep one.
#include "audio/OnsetDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace spectrail;

namespace {

constexpr double STEP = 1.0 / 60.0;

struct Found {
    int reportedAt;
    Onset onset;
};

// Feeds `steps` steps whose bands `bandsAt(i)` gives; returns every onset with its step.
template <class BandsAt>
std::vector<Found> Detect(int steps, BandsAt bandsAt) {
    OnsetDetector detector;
    std::vector<Found> found;
    for (int i = 0; i < steps; ++i) {
        const std::vector<float> bands = bandsAt(i);
        if (auto o = detector.Push(bands, i * STEP)) found.push_back({i, *o});
    }
    return found;
}

std::vector<float> Level(float value, int from = 0, int to = OnsetDetector::BANDS) {
    std::vector<float> bands(OnsetDetector::BANDS, 0.0f);
    for (int b = from; b < to; ++b) bands[static_cast<size_t>(b)] = value;
    return bands;
}

}  // namespace

TEST(OnsetDetectorTest, ASoundThatStartsIsOneOnsetAtItsStartReportedAfterTheLookAhead) {
    // Quiet noise floor, then from step 40 a loud sound that stays.
    const auto found = Detect(120, [](int i) { return Level(i < 40 ? 0.01f : 2.0f); });
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].reportedAt, 40 + OnsetDetector::DELAY);
    EXPECT_NEAR(found[0].onset.time, 40 * STEP, STEP / 2);
    EXPECT_GT(found[0].onset.strength, 0.0f);
}

TEST(OnsetDetectorTest, SilenceSteadySoundAndSlowSwellsAreNoOnsets) {
    const struct {
        const char* name;
        std::vector<float> (*bands)(int);
    } cases[] = {
        {"digital silence", [](int) { return Level(0.0f); }},
        {"steady sound after the first step", [](int i) { return Level(i == 0 ? 0.0f : 1.0f); }},
        // A swell of 0.5 % per step: the flux it makes never stands above its own median.
        {"slow swell", [](int i) { return Level(1.0f * std::pow(1.005f, static_cast<float>(i))); }},
    };
    for (const auto& c : cases) {
        const auto found = Detect(200, c.bands);
        // The steady sound may count its very first step; nothing after it.
        for (const Found& f : found) EXPECT_LE(f.onset.time, 1.5 * STEP) << c.name;
        if (std::string(c.name) != "steady sound after the first step") {
            EXPECT_TRUE(found.empty()) << c.name;
        }
    }
}

TEST(OnsetDetectorTest, RegularHitsAreEachFoundOnTimeAndBrightHitsAreBrighter) {
    // After 10 quiet steps, a hit every 30 steps alternating between the deepest and the
    // brightest bands, decaying.
    auto hits = [](int i) {
        if (i < 10) return Level(0.0f);
        const int sinceHit = (i - 10) % 30;
        const bool bright = ((i - 10) / 30) % 2 == 1;
        const float level = 3.0f * std::exp(-0.4f * static_cast<float>(sinceHit));
        return bright ? Level(level, 48, 64) : Level(level, 0, 16);
    };
    const auto found = Detect(310, hits);
    ASSERT_EQ(found.size(), 10u);
    for (size_t k = 0; k < found.size(); ++k) {
        EXPECT_NEAR(found[k].onset.time, (10.0 + static_cast<double>(k) * 30) * STEP, STEP / 2) << k;
        if (k % 2 == 1) {
            EXPECT_GT(found[k].onset.brightness, 40.0f) << k;
        } else {
            EXPECT_LT(found[k].onset.brightness, 20.0f) << k;
        }
    }
}

TEST(OnsetDetectorTest, TheSameMusicAtAnyLevelGivesTheSameOnsets) {
    // Hits of changing strength and brightness over a soft bed: 20 dB quieter or 10 dB louder,
    // every onset comes at the same time with the same strength and brightness.
    auto music = [](float gain) {
        return [gain](int i) {
            std::vector<float> bands(OnsetDetector::BANDS);
            const int sinceHit = i % 23;
            const float hit =
                (1.0f + 0.7f * static_cast<float>((i / 23) % 5)) * std::exp(-0.3f * static_cast<float>(sinceHit));
            for (int b = 0; b < OnsetDetector::BANDS; ++b) {
                const float bright = ((i / 23) % 3 == 0) == (b >= 32) ? 1.0f : 0.2f;
                bands[static_cast<size_t>(b)] =
                    gain * (0.3f + 0.05f * static_cast<float>((i * 7 + b) % 11) + 4.0f * hit * bright);
            }
            return bands;
        };
    };
    const auto reference = Detect(1200, music(1.0f));
    ASSERT_GE(reference.size(), 40u);
    for (const float gain : {0.1f, 3.16f}) {
        const auto found = Detect(1200, music(gain));
        ASSERT_EQ(found.size(), reference.size()) << gain;
        for (size_t k = 0; k < found.size(); ++k) {
            EXPECT_NEAR(found[k].onset.time, reference[k].onset.time, 1e-6) << gain << " onset " << k;
            EXPECT_NEAR(found[k].onset.strength, reference[k].onset.strength, 1e-3f * reference[k].onset.strength)
                << gain << " onset " << k;
            EXPECT_NEAR(found[k].onset.brightness, reference[k].onset.brightness, 1e-3f) << gain << " onset " << k;
        }
    }
}

TEST(OnsetDetectorTest, AFadesNoiseFloorHasNoOnsets) {
    // Five seconds of loud hits, then the flicker a fade leaves, 60 dB under them yet above
    // digital silence: onsets in the hits, none in the flicker.
    const int loud = 300;
    const auto found = Detect(600, [](int i) {
        std::vector<float> bands(OnsetDetector::BANDS);
        for (int b = 0; b < OnsetDetector::BANDS; ++b) {
            const float flicker = 0.03f * static_cast<float>((i * 13 + b * 7) % 17) / 17.0f;
            bands[static_cast<size_t>(b)] = i < loud ? 30.0f * std::exp(-0.3f * static_cast<float>(i % 20)) : flicker;
        }
        return bands;
    });
    ASSERT_FALSE(found.empty());
    for (const Found& f : found) EXPECT_LT(f.onset.time, loud * STEP) << f.onset.time;
}
