// The note picker on onsets made here: on music full of strong attacks each difficulty's rate
// holds, the spacing and the burst limit are never broken; faint onsets alone get no notes, and
// among few clear attacks they fill no more than those attacks carry, also between passages of
// attacks, and nothing where no attack is strong; sparse music gets every clear onset and no
// invented ones; the strongest are kept, also the stronger of two close onsets.
#include "audio/OnsetNotePicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace spectrail;

namespace {

constexpr float CLEAR = OnsetNotePicker::CLEAR_STRENGTH;
constexpr float STRONG = OnsetNotePicker::STRONG_STRENGTH;

// A small deterministic generator so the onsets are the same on every machine.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// Onsets at `perSecond` from `from` for `seconds`, with strengths from `lowest` to twice it.
std::vector<Onset> Onsets(double perSecond, double seconds, uint32_t seed, float lowest, double from = 0.0) {
    Lcg rng{seed};
    std::vector<Onset> onsets;
    for (double t = 0.0; t < seconds; t += 1.0 / perSecond) {
        onsets.push_back({from + t + 0.2 / perSecond * rng.Next(), lowest * (1.0f + rng.Next()), 0.0f});
    }
    return onsets;
}

// Offers the onsets in order as the rule does, asking after each for the notes decided by
// then, and at the end for those still waiting on their spacing.
std::vector<Onset> KeptOnsets(OnsetNotePicker& picker, const std::vector<Onset>& onsets) {
    std::vector<Onset> kept;
    for (const Onset& o : onsets) {
        picker.Offer(o);
        while (auto note = picker.Next(o.time)) kept.push_back(*note);
    }
    const double end = onsets.empty() ? 0.0 : onsets.back().time + 10.0;
    while (auto note = picker.Next(end)) kept.push_back(*note);
    return kept;
}

std::vector<double> Kept(OnsetNotePicker& picker, const std::vector<Onset>& onsets) {
    std::vector<double> kept;
    for (const Onset& o : KeptOnsets(picker, onsets)) kept.push_back(o.time);
    return kept;
}

struct Density {
    const char* name;
    float target;
    float floor;
    float spacing;
};

class OnsetNotePickerTest : public ::testing::TestWithParam<Density> {};

}  // namespace

TEST_P(OnsetNotePickerTest, HoldsTheRateTheSpacingAndTheBurstLimitOnMusicFullOfAttacks) {
    const Density& d = GetParam();
    OnsetNotePicker picker(d.target, d.floor, d.spacing);
    // Four minutes, a usual song: what the first seconds leave owing is paid back over two.
    const double seconds = 240.0;
    const auto kept = Kept(picker, Onsets(12.0, seconds, 7, STRONG));
    EXPECT_NEAR(static_cast<double>(kept.size()) / seconds, d.target, 0.15 * d.target) << d.name;
    size_t lo = 0;
    for (size_t i = 1; i < kept.size(); ++i) {
        EXPECT_GE(kept[i] - kept[i - 1], d.spacing - 1e-9) << d.name << " note " << i;
        while (kept[i] - kept[lo] > OnsetNotePicker::BURST_WINDOW) ++lo;
        EXPECT_LE(static_cast<double>(i - lo + 1),
                  OnsetNotePicker::BURST_FACTOR * d.target * OnsetNotePicker::BURST_WINDOW)
            << d.name;
    }
}

TEST_P(OnsetNotePickerTest, FaintOnsetsGetNoMoreNotesThanTheClearAttacksAmongThemCarry) {
    // Faint flicker at 12 per second, with clear (not strong) attacks among it at a rate below
    // the floor, or none: the song gets about what its attacks carry, never the floor, and
    // nothing at all where there is no attack. Before, the flicker alone was given the floor.
    const Density& d = GetParam();
    const double seconds = 120.0;
    for (const double clearPerSecond : {0.0, 0.5 * d.floor}) {
        OnsetNotePicker picker(d.target, d.floor, d.spacing);
        auto onsets = Onsets(12.0, seconds, 5, 0.2f * CLEAR);
        if (clearPerSecond > 0.0) {
            const auto clear = Onsets(clearPerSecond, seconds, 9, CLEAR * 1.01f, 0.013);
            for (const Onset& c : clear) onsets.push_back({c.time, std::min(c.strength, 0.99f * STRONG), 0.0f});
            std::sort(onsets.begin(), onsets.end(), [](const Onset& a, const Onset& b) { return a.time < b.time; });
        }
        const double perSecond = static_cast<double>(Kept(picker, onsets).size()) / seconds;
        EXPECT_LE(perSecond, OnsetNotePicker::CARRY * clearPerSecond + 0.05) << d.name << " " << clearPerSecond;
        EXPECT_GE(perSecond, 0.9 * clearPerSecond) << d.name << " " << clearPerSecond;
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, OnsetNotePickerTest,
                         ::testing::Values(Density{"BABY", 1.05f, 0.9f, 0.4f}, Density{"MEDIUM", 2.62f, 2.25f, 0.15f},
                                           Density{"EXPERT", 5.25f, 3.5f, 0.08f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OnsetNotePickerPassagesTest, AttacksGetTheRateFaintPassagesOnlyTheFloor) {
    // 30 s of faint flicker, then 30 s of strong attacks, four times: every passage of attacks
    // gets the full rate, every faint one no more than the floor, the song from its first attack
    // on at least its floor, and the burst limit holds.
    const float target = 2.62f;
    const float floor = 2.25f;
    const double passage = 30.0;
    OnsetNotePicker picker(target, floor, 0.15f);
    std::vector<double> kept;
    for (int p = 0; p < 8; ++p) {
        const bool attacks = p % 2 == 1;
        const auto onsets =
            Onsets(8.0, passage, 11u + static_cast<uint32_t>(p), attacks ? STRONG : 0.3f * CLEAR, passage * p);
        const auto notes = Kept(picker, onsets);
        const double perSecond = static_cast<double>(notes.size()) / passage;
        if (attacks) {
            EXPECT_GE(perSecond, 0.95 * target) << "passage " << p;
        } else {
            EXPECT_LE(perSecond, floor + 1.0 / passage) << "passage " << p;
        }
        kept.insert(kept.end(), notes.begin(), notes.end());
    }
    // The first passage, flicker before any attack, owes nothing; from the first attack on the
    // song keeps its floor.
    EXPECT_GE(static_cast<double>(kept.size()) / (7 * passage), 0.95 * floor);
    size_t lo = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
        while (kept[i] - kept[lo] > OnsetNotePicker::BURST_WINDOW) ++lo;
        EXPECT_LE(static_cast<double>(i - lo + 1),
                  OnsetNotePicker::BURST_FACTOR * target * OnsetNotePicker::BURST_WINDOW);
    }
}

TEST(OnsetNotePickerSparseTest, SparseMusicGetsEveryClearOnsetAndNoMore) {
    // Onsets at 0.8 per second at EXPERT: every clear or strong one becomes a note; faint ones
    // alone, the flicker of a pad with no attack in it, none (they used to fill the floor).
    const struct {
        float lowest;
        bool kept;
    } cases[] = {{0.2f * CLEAR, false}, {CLEAR, true}, {STRONG, true}};
    for (const auto& c : cases) {
        OnsetNotePicker picker(5.25f, 3.5f, 0.08f);
        const auto onsets = Onsets(0.8, 60.0, 3, c.lowest);
        EXPECT_EQ(Kept(picker, onsets).size(), c.kept ? onsets.size() : 0u) << "strengths from " << c.lowest;
    }
}

TEST(OnsetNotePickerSparseTest, TheStrongestOnsetsAreTheOnesKept) {
    // Alternately weaker and stronger clear onsets at 4 per second, a target of 2: the stronger
    // ones win.
    OnsetNotePicker picker(2.0f, 1.5f, 0.0f);
    int strongKept = 0;
    int weakKept = 0;
    std::vector<Onset> onsets;
    for (int i = 0; i < 480; ++i) {
        const bool strong = i % 2 == 0;
        const float strength = strong ? 3.0f * CLEAR + 0.01f * (i % 7) : 1.2f * CLEAR + 0.01f * (i % 5);
        onsets.push_back({i * 0.25, strength, 0.0f});
    }
    for (const Onset& o : KeptOnsets(picker, onsets)) (o.strength >= 3.0f * CLEAR ? strongKept : weakKept) += 1;
    EXPECT_GT(strongKept, 200);
    EXPECT_LT(weakKept, strongKept / 5);
}

TEST(OnsetNotePickerCloseOnsetsTest, OfTwoOnsetsWithinTheSpacingTheStrongerIsTheNoteWhicheverComesFirst) {
    // Pairs 60 ms apart, one pair every 2 s, at BABY's spacing: the stronger of each pair is
    // the note, first or second (taking the first that came would make every later choice
    // hang on it).
    OnsetNotePicker picker(1.02f, 0.9f, 0.4f);
    std::vector<Onset> onsets;
    for (int i = 0; i < 60; ++i) {
        const bool firstStronger = i % 3 != 0;
        onsets.push_back({2.0 * i, firstStronger ? 3.0f * STRONG : 1.5f * STRONG, 0.0f});
        onsets.push_back({2.0 * i + 0.06, firstStronger ? 1.5f * STRONG : 3.0f * STRONG, 0.0f});
    }
    const auto kept = KeptOnsets(picker, onsets);
    EXPECT_EQ(kept.size(), 60u);
    for (const Onset& o : kept) EXPECT_EQ(o.strength, 3.0f * STRONG) << "at " << o.time;
}

TEST(OnsetNotePickerSparseTest, ClearOnsetsWithNoStrongOneAmongThemGetNoFaintOnesAdded) {
    // A slow theme: faint flicker at 12 per second and clear swells at 0.5 per second, none
    // strong. Every swell is a note and no flicker is: with no strong attack the music carries
    // no more than its clear onsets (before, the flicker filled 15 % more).
    OnsetNotePicker picker(2.54f, 2.25f, 0.15f);
    auto onsets = Onsets(12.0, 120.0, 5, 0.2f * CLEAR);
    const auto swells = Onsets(0.5, 120.0, 9, CLEAR * 1.01f, 0.013);
    for (const Onset& s : swells) onsets.push_back({s.time, std::min(s.strength, 0.99f * STRONG), 0.0f});
    std::sort(onsets.begin(), onsets.end(), [](const Onset& x, const Onset& y) { return x.time < y.time; });
    const auto kept = KeptOnsets(picker, onsets);
    EXPECT_GE(kept.size(), swells.size() - 2);
    for (const Onset& o : kept) EXPECT_GE(o.strength, CLEAR) << "at " << o.time;
}
