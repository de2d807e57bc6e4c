// Timed sequences: each wait kind, and a sequence ending with its object.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"

using namespace platform;

namespace {

// The tests start sequences on one component of a single object and step the engine by hand at 60
// frames per second. A sequence reports through stage, where 2 means its wait is over, and the
// waits that record resumedFrame also show the exact frame in which they went on.
struct Sequencer : Behaviour {
    int stage = 0;
    int64_t resumedFrame = -1;
    Coroutine Waits(float seconds) {
        stage = 1;
        co_await WaitForSeconds{seconds};
        stage = 2;
        resumedFrame = GetEngine().GetTime().FrameCount();
    }
    Coroutine Realtime(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        stage = 2;
    }
    Coroutine OneFrame() {
        co_await NextFrame{};
        stage = 2;
        resumedFrame = GetEngine().GetTime().FrameCount();
    }
};

struct CoroutineFixture : ::testing::Test {
    // The engine owns the clock through the unique_ptr; this raw pointer is kept only to step it.
    // It must be declared before engine, whose initialiser takes it.
    ManualClock* clock = new ManualClock(1.0 / 60.0);
    Engine engine{std::unique_ptr<Clock>(clock)};
    Sequencer& seq = engine.CreateObject("s").AddComponent<Sequencer>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->Step();
            engine.Frame();
        }
    }
};

}  // namespace

// Two seconds are 120 frames. Started after frame 1, the wait is still open after 119 more and
// ends in frame 121.
TEST_F(CoroutineFixture, RunsAtOnceToFirstWaitThenResumesWhenGameTimeIsUp) {
    Frames(1);
    seq.StartCoroutine(seq.Waits(2.0f));
    EXPECT_EQ(seq.stage, 1);
    Frames(119);
    EXPECT_EQ(seq.stage, 1);
    Frames(1);
    EXPECT_EQ(seq.stage, 2);
    EXPECT_EQ(seq.resumedFrame, 121);
}

TEST_F(CoroutineFixture, ScaledWaitStretchesWithTimeScaleButRealtimeDoesNot) {
    Frames(1);
    engine.GetTime().SetTimeScale(0.5f);
    seq.StartCoroutine(seq.Realtime(1.0f));
    Frames(60);
    EXPECT_EQ(seq.stage, 2);
    seq.stage = 0;
    // At half scale 60 frames add only 0.5 s of game time, so this one-second wait needs 120
    // frames, while the realtime wait above took 60.
    seq.StartCoroutine(seq.Waits(1.0f));
    Frames(60);
    EXPECT_EQ(seq.stage, 1);
    Frames(60);
    EXPECT_EQ(seq.stage, 2);
}

TEST_F(CoroutineFixture, NegativeWaitAndNextFrameEndInTheFollowingFrame) {
    Frames(3);
    // The lowest finite float: even this wait suspends once, so it resumes in frame 4 and not
    // within frame 3.
    seq.StartCoroutine(seq.Waits(-3.4028235e38f));
    Frames(1);
    EXPECT_EQ(seq.stage, 2);
    EXPECT_EQ(seq.resumedFrame, 4);
    seq.StartCoroutine(seq.OneFrame());
    Frames(1);
    EXPECT_EQ(seq.resumedFrame, 5);
}

// Deactivation ends a sequence for good rather than pausing it. The wait is about 6 frames, so 10
// frames after reactivation would have been enough to reach stage 2.
TEST_F(CoroutineFixture, SequenceEndsWhenItsObjectIsDeactivatedOrDestroyed) {
    Frames(1);
    seq.StartCoroutine(seq.Waits(0.1f));
    seq.GetObject().SetActive(false);
    Frames(10);
    seq.GetObject().SetActive(true);
    Frames(10);
    EXPECT_EQ(seq.stage, 1);
    EXPECT_EQ(engine.Coroutines().Count(), 0u);

    seq.StartCoroutine(seq.Waits(0.1f));
    engine.Destroy(seq.GetObject());
    // The object is gone after the first of these frames, so from here on only the engine is
    // asked, not seq.
    Frames(10);
    EXPECT_EQ(engine.Coroutines().Count(), 0u);
}
