// The note picker on onsets made here: on music with plenty of onsets each difficulty's rate
// holds, the spacing and the burst limit are never broken, and sparse music gets fewer notes,
// never invented ones.
#include "audio/OnsetNotePicker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace spectrail;

namespace {

// A small deterministic generator so the onsets are the same on every machine.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

std::vector<Onset> Onsets(double perSecond, double seconds, uint32_t seed) {
    Lcg rng{seed};
    std::vector<Onset> onsets;
    for (double t = 0.0; t < seconds; t += 1.0 / perSecond) {
        onsets.push_back({t + 0.2 / perSecond * rng.Next(), 0.1f + rng.Next(), 0.0f});
    }
    return onsets;
}

std::vector<double> Kept(OnsetNotePicker& picker, const std::vector<Onset>& onsets) {
    std::vector<double> kept;
    for (const Onset& o : onsets) {
        if (picker.Keep(o)) kept.push_back(o.time);
    }
    return kept;
}

struct Density {
    const char* name;
    float target;
    float spacing;
};

class OnsetNotePickerTest : public ::testing::TestWithParam<Density> {};

}  // namespace

TEST_P(OnsetNotePickerTest, HoldsTheRateTheSpacingAndTheBurstLimitOnDenseMusic) {
    const Density& d = GetParam();
    OnsetNotePicker picker(d.target, d.spacing);
    const double seconds = 120.0;
    const auto kept = Kept(picker, Onsets(12.0, seconds, 7));
    EXPECT_NEAR(static_cast<double>(kept.size()) / seconds, d.target, 0.15 * d.target) << d.name;
    size_t lo = 0;
    for (size_t i = 1; i < kept.size(); ++i) {
        EXPECT_GE(kept[i] - kept[i - 1], d.spacing - 1e-9) << d.name << " note " << i;
        while (kept[i] - kept[lo] > OnsetNotePicker::BURST_WINDOW) ++lo;
        EXPECT_LE(static_cast<double>(i - lo + 1), 2.0 * d.target * OnsetNotePicker::BURST_WINDOW) << d.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, OnsetNotePickerTest,
                         ::testing::Values(Density{"BABY", 1.0f, 0.4f}, Density{"MEDIUM", 2.5f, 0.15f},
                                           Density{"EXPERT", 5.0f, 0.08f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OnsetNotePickerSparseTest, SparseMusicGetsEveryOnsetAndNoMore) {
    OnsetNotePicker picker(5.0f, 0.08f);
    const auto onsets = Onsets(0.8, 60.0, 3);
    EXPECT_EQ(Kept(picker, onsets).size(), onsets.size());
}

TEST(OnsetNotePickerSparseTest, TheStrongestOnsetsAreTheOnesKept) {
    // Alternately weak and strong onsets at 4 per second, a target of 2: the strong ones win.
    OnsetNotePicker picker(2.0f, 0.0f);
    int strongKept = 0;
    int weakKept = 0;
    for (int i = 0; i < 480; ++i) {
        const bool strong = i % 2 == 0;
        if (picker.Keep({i * 0.25, strong ? 1.0f + 0.001f * (i % 7) : 0.2f + 0.001f * (i % 5), 0.0f})) {
            (strong ? strongKept : weakKept) += 1;
        }
    }
    EXPECT_GT(strongKept, 200);
    EXPECT_LT(weakKept, strongKept / 5);
}
