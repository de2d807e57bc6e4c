// Where a song's preview starts and how it fades, for songs shorter and longer than the preview.
// The preview heard in the menu is tested with the menu scene.
#include "library/SongPreview.h"

#include <gtest/gtest.h>

#include <cmath>

using spectrail::SongPreview;

TEST(SongPreviewTest, StartsHalfThePreviewBeforeTheMiddleAndNeverOutsideTheSong) {
    constexpr int RATE = 1000;
    struct Case {
        int64_t frames;
        int64_t start;
    } cases[] = {
        {0, 0},            // empty: nothing to skip
        {3 * RATE, 0},     // shorter than the preview: all of it from the start
        {10 * RATE, 0},    // exactly one preview long
        {11 * RATE, 500},  // the middle, 5.5 s, less half the preview
        {240 * RATE, 115 * RATE},
    };
    for (const Case& c : cases) EXPECT_EQ(SongPreview::StartOf(c.frames, RATE), c.start) << c.frames;
}

TEST(SongPreviewTest, FadesInOverTheFirstSecondAndOutOverTheLast) {
    struct Case {
        double t, length, gain;
    } cases[] = {
        {-0.1, 10.0, 0.0},
        {0.0, 10.0, 0.0},
        {0.5, 10.0, 0.5},
        {1.0, 10.0, 1.0},
        {5.0, 10.0, 1.0},
        {9.5, 10.0, 0.5},
        {10.0, 10.0, 0.0},
        {12.0, 10.0, 0.0},
        // A song of a second: the fades share it and meet in the middle.
        {0.25, 1.0, 0.5},
        {0.5, 1.0, 1.0},
        {0.75, 1.0, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SongPreview::Envelope(c.t, c.length), c.gain, 1e-9) << c.t << " of " << c.length;
    EXPECT_EQ(SongPreview::Envelope(std::nan(""), 10.0), 0.0);
}
