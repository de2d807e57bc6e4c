// The tween manager on a real engine frame: immediate tweens, timing on scaled game time,
// completion, ping-pong, targets that go away, handles, stacking and the allocation-free pool.
// Runs on a headless engine on the manual clock, at 60 frames per second.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/tween/TweenManager.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace platform::tween;

namespace {

// Checks tweens by the values they leave on engine objects and by how often their callbacks fire.
// The fixture attaches its manager to the engine, so stepping frames advances the tweens, and
// thirty frames stand for half a second of game time at normal scale. Where a test needs an uneven
// step, or must leave the engine's own work out, it calls Tick directly instead. The table of
// kinds lets the first two tests put the same checks to several properties.
class TweenTest : public spectrail::testing::EngineFixture {
protected:
    TweenTest() {
        tweens.Attach(engine);
        Frames(1);  // the first frame has no delta; start every test from a running clock
    }
    Object& Target() { return engine.CreateObject("target"); }

    // Belongs to the derived fixture, so it is destroyed before the EngineFixture base and what
    // that base owns.
    TweenManager tweens;
};

// Each kind of tween, started toward 4 on its property, and how to read that property back.
struct Kind {
    const char* name;
    // Takes the options by value, so a caller can pass a bare Ease, which converts, or a built-up
    // chain with a callback.
    std::function<TweenHandle(TweenManager&, Object&, float, TweenOptions)> start;
    std::function<float(Object&)> read;
};

const std::vector<Kind>& Kinds() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<Kind> kinds = {
        {"MoveWorld",
         [](TweenManager& m, Object& o, float t, TweenOptions op) {
             return m.MoveWorld(o, glm::vec3(4.0f), t, std::move(op));
         },
         [](Object& o) { return o.GetTransform().WorldPosition().x; }},
        {"MoveWorldY",
         [](TweenManager& m, Object& o, float t, TweenOptions op) { return m.MoveWorldY(o, 4.0f, t, std::move(op)); },
         [](Object& o) { return o.GetTransform().WorldPosition().y; }},
        {"MoveLocalY",
         [](TweenManager& m, Object& o, float t, TweenOptions op) { return m.MoveLocalY(o, 4.0f, t, std::move(op)); },
         [](Object& o) { return o.GetTransform().localPosition.y; }},
        {"ScaleUniform",
         [](TweenManager& m, Object& o, float t, TweenOptions op) { return m.ScaleLocal(o, 4.0f, t, std::move(op)); },
         [](Object& o) { return o.GetTransform().localScale.y; }},
        {"ScaleAxes",
         [](TweenManager& m, Object& o, float t, TweenOptions op) {
             // The axes get different goals and just z heads for 4, so the reader below must look
             // at z; mixed-up axes would read 0.
             return m.ScaleLocal(o, glm::vec3(0.0f, 0.0f, 4.0f), t, std::move(op));
         },
         [](Object& o) { return o.GetTransform().localScale.z; }},
        {"ScaleZ",
         [](TweenManager& m, Object& o, float t, TweenOptions op) { return m.ScaleLocalZ(o, 4.0f, t, std::move(op)); },
         [](Object& o) { return o.GetTransform().localScale.z; }},
    };
    return kinds;
}

}  // namespace

TEST_F(TweenTest, TimeZeroSetsTheTargetAndCompletesBeforeReturning) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Object& o = Target();
        int completed = 0;
        // The callback holds a reference to a counter local to this loop pass, which is fine
        // because it has run by the time start returns.
        TweenHandle h = kind.start(tweens, o, 0.0f, TweenOptions(Ease::EaseOutBounce).Then([&] { ++completed; }));
        EXPECT_EQ(kind.read(o), 4.0f);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.IsRunning());
    }
    // Starts outside the 2 to 9 range, so a callback that never ran would show.
    float seen = -1.0f;
    tweens.Value(2.0f, 9.0f, 0.0f, [&](float v) { seen = v; });
    EXPECT_EQ(seen, 9.0f);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, LinearTweenIsHalfwayAtHalfTimeOnEveryProperty) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Object& o = Target();
        // Both properties start at 2, so halfway to 4 is 3 for each kind. The object has no
        // parent, which makes its world and local positions equal.
        o.GetTransform().localScale = glm::vec3(2.0f);
        o.GetTransform().localPosition = glm::vec3(2.0f);
        kind.start(tweens, o, 1.0f, Ease::Linear);
        Frames(30);
        EXPECT_NEAR(kind.read(o), 3.0f, 1e-4f);
        // The tween is half done here; ending it keeps it from running on under the later kinds.
        tweens.CancelAll(o);
    }
}

TEST_F(TweenTest, MoveWorldYFollowsTheParentAndKeepsTheOtherAxes) {
    Object& parent = Target();
    parent.GetTransform().localPosition = glm::vec3(0.0f, 10.0f, 0.0f);
    Object& child = engine.CreateObject("child", &parent);
    child.GetTransform().localPosition = glm::vec3(1.0f, -2.0f, 3.0f);
    // The child starts at world y 10 - 2 = 8. Reaching world y 0 under a parent at 10 needs local
    // y -10, while x and z stay untouched.
    tweens.MoveWorldY(child, 0.0f, 0.5f, Ease::Linear);
    Frames(30);
    EXPECT_EQ(child.GetTransform().WorldPosition(), glm::vec3(1.0f, 0.0f, 3.0f));
    EXPECT_EQ(child.GetTransform().localPosition, glm::vec3(1.0f, -10.0f, 3.0f));
}

TEST_F(TweenTest, CompletionRunsOnceAtTheEndWithTheExactTarget) {
    Object& o = Target();
    int completed = 0;
    tweens.ScaleLocalZ(o, 0.3f, 1.0f, TweenOptions(Ease::EaseOutBounce).Then([&] { ++completed; }));
    // One second is sixty frames, so the tween must still be running after 59 and end on the next.
    Frames(59);
    EXPECT_EQ(completed, 0);
    EXPECT_NE(o.GetTransform().localScale.z, 0.3f);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(o.GetTransform().localScale.z, 0.3f);  // exact, not bounce-out's float rounding of 1
    Frames(60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, PingPongGoesForwardAndBackForeverWithoutCompleting) {
    Object& o = Target();
    o.GetTransform().localScale = glm::vec3(0.0f);
    int completed = 0;
    TweenHandle h = tweens.ScaleLocalZ(o, 1.0f, 1.0f, TweenOptions(Ease::Linear).Then([&] { ++completed; }).PingPong());
    // Frame counts are steps from the previous checkpoint. They add up to 30, 60, 75, 90, 120 and
    // 135 frames, so the third is 1.25 legs in: a quarter of the way back down, at 0.75.
    const std::pair<int, float> checkpoints[] = {{30, 0.5f}, {30, 1.0f}, {15, 0.75f},
                                                 {15, 0.5f}, {30, 0.0f}, {15, 0.25f}};
    for (auto [frames, expected] : checkpoints) {
        Frames(frames);
        EXPECT_NEAR(o.GetTransform().localScale.z, expected, 1e-3f) << "at game time " << engine.GetTime().GameTime();
    }
    Frames(600);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(h.IsRunning());
    // A long frame covering several legs lands on the right leg: 2.25 legs past a rising start.
    TweenManager manual;
    float v = -1.0f;
    manual.Value(
        0.0f, 1.0f, 1.0f, [&](float x) { v = x; }, TweenOptions(Ease::Linear).PingPong());
    // Two whole legs end back at the start, and the remaining 0.25 is on a rising leg.
    manual.Tick(2.25f);
    EXPECT_NEAR(v, 0.25f, 1e-5f);
    // Now 3.25 legs in: the fourth leg falls, so the value is 1 - 0.25 = 0.75.
    manual.Tick(1.0f);
    EXPECT_NEAR(v, 0.75f, 1e-5f);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensSilently) {
    Object& gone = Target();
    Object& doomed = Target();
    int completed = 0;
    tweens.MoveWorld(gone, glm::vec3(5.0f), 0.5f, TweenOptions().Then([&] { ++completed; }));
    // This overload ties a plain value tween to an object, so it ends with that object although
    // its callback never touches it.
    tweens.Value(
        doomed, 0.0f, 1.0f, 0.5f, [&](float) {}, TweenOptions().Then([&] { ++completed; }));
    tweens.MoveWorldY(doomed, 2.0f, 0.5f, TweenOptions().Then([&] { ++completed; }).PingPong());
    // Ten frames are a sixth of a second, so the half-second tweens are caught midway.
    Frames(10);
    engine.Destroy(gone);
    engine.Destroy(doomed);
    // Asked to go but not yet gone: a new tween on it does nothing, not even its callback.
    tweens.MoveWorldY(doomed, 1.0f, 0.0f, TweenOptions().Then([&] { ++completed; }));
    // Runs well past half a second, when a surviving one-way tween would have completed. A
    // surviving ping-pong never completes, so the running count is what would reveal it.
    Frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, TicksOnScaledGameTime) {
    Object& o = Target();
    o.GetTransform().localScale = glm::vec3(0.0f);
    tweens.ScaleLocalZ(o, 1.0f, 1.0f, Ease::Linear);
    engine.GetTime().SetTimeScale(0.0f);
    // Two seconds of frames at scale zero must add no progress at all.
    Frames(120);
    EXPECT_EQ(o.GetTransform().localScale.z, 0.0f);
    engine.GetTime().SetTimeScale(2.0f);
    // A quarter second at double speed is half a second of game time, so half of the tween.
    Frames(15);
    EXPECT_NEAR(o.GetTransform().localScale.z, 0.5f, 1e-4f);
    Frames(15);
    EXPECT_EQ(o.GetTransform().localScale.z, 1.0f);
}

TEST_F(TweenTest, LaterTweenOfTheSamePropertyWinsWhileBothRun) {
    Object& o = Target();
    tweens.MoveLocalY(o, 10.0f, 1.0f, Ease::Linear);
    tweens.MoveLocalY(o, -10.0f, 0.5f, Ease::Linear);
    // At a quarter second the long tween alone would give 2.5; -5 shows the later one is applied
    // after it.
    Frames(15);
    EXPECT_NEAR(o.GetTransform().localPosition.y, -5.0f, 1e-4f);
    // At 0.75 seconds the long tween gives 7.5, measured from the start value 0 it took at the
    // beginning, not from the -10 the short one left.
    Frames(30);  // the short one has ended; the long one applies its own value again
    EXPECT_NEAR(o.GetTransform().localPosition.y, 7.5f, 1e-4f);
}

TEST_F(TweenTest, TweenStartedInsideAFrameFirstMovesInTheNextFrame) {
    struct Starter : Behaviour {
        TweenManager* tweens = nullptr;
        void Start() override { tweens->ScaleLocalZ(GetObject(), 0.0f, 1.0f, Ease::Linear); }
    };
    Starter& s = Make<Starter>();
    // Must be set before the first frame, because Start follows this pointer.
    s.tweens = &tweens;
    Frames(1);  // Start runs in this frame's start pass, before the tween stage
    EXPECT_EQ(s.GetTransform().localScale.z, 1.0f);
    // Thirty frames give exactly half; had the starting frame counted too, the scale would be
    // about 0.483.
    Frames(30);
    EXPECT_NEAR(s.GetTransform().localScale.z, 0.5f, 1e-4f);
}

TEST_F(TweenTest, CompletionCanChainTheNextLegLikeAShake) {
    Object& track = Target();
    std::vector<float> ends;
    auto recordEnd = [&] { ends.push_back(track.GetTransform().WorldPosition().y); };
    // The next leg is started from inside the first one's callback, while the manager is ticking.
    // The end value is already written by then, so recordEnd reads exactly -0.25.
    tweens.MoveWorldY(track, -0.25f, 0.15f, TweenOptions(Ease::Linear).Then([&] {
        recordEnd();
        tweens.MoveWorldY(track, 0.0f, 0.15f, TweenOptions(Ease::Linear).Then(recordEnd));
    }));
    // Each leg takes about nine frames, so twenty leave a little room for both.
    Frames(20);
    EXPECT_EQ(ends, (std::vector<float>{-0.25f, 0.0f}));
}

TEST_F(TweenTest, CancelStopsWithoutCallbackAndStaleHandlesNameNothing) {
    Object& o = Target();
    int completed = 0;
    TweenHandle first = tweens.MoveLocalY(o, 1.0f, 0.5f, TweenOptions().Then([&] { ++completed; }));
    first.Cancel();
    EXPECT_FALSE(first.IsRunning());
    // The freed record is reused; the old handle must not reach the new tween.
    TweenHandle second = tweens.MoveLocalY(o, 1.0f, 0.5f, TweenOptions().Then([&] { ++completed; }));
    EXPECT_EQ(second.Slot(), first.Slot());
    first.Cancel();
    EXPECT_TRUE(second.IsRunning());
    // Half a second completes the second tween; the count of 1 is its alone, since the cancelled
    // one stays silent.
    Frames(30);
    EXPECT_EQ(completed, 1);

    // Declared outside the block so that the handle outlives its manager.
    TweenHandle orphan;
    {
        TweenManager shortLived;
        orphan = shortLived.Value(0.0f, 1.0f, 1.0f, [](float) {});
        EXPECT_TRUE(orphan.IsRunning());
    }
    EXPECT_FALSE(orphan.IsRunning());
    orphan.Cancel();  // the manager is gone: a no-op, not a crash
}

TEST_F(TweenTest, CallbacksMayCancelTheirOwnTween) {
    TweenHandle self;
    int calls = 0;
    // The callback uses the handle by reference, which is assigned only when Value returns. A call
    // made during the start would find it empty, cancel nothing and push the count past 1.
    self = tweens.Value(0.0f, 1.0f, 1.0f, [&](float) {
        ++calls;
        self.Cancel();
    });
    Frames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, BadTimesAndTargetsAreLoggedAndStillComplete) {
    Object& o = Target();
    o.GetTransform().localPosition.y = 2.0f;
    int completed = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A time that is not a number acts like zero: the goal is set at once and the callback runs.
    tweens.MoveLocalY(o, 5.0f, nan, TweenOptions().Then([&] { ++completed; }));
    EXPECT_EQ(o.GetTransform().localPosition.y, 5.0f);
    // A goal that is not a number must never reach the object, so y stays at 5 while the tween
    // still completes.
    tweens.MoveLocalY(o, nan, 0.5f, TweenOptions().Then([&] { ++completed; }));
    Frames(30);
    EXPECT_EQ(o.GetTransform().localPosition.y, 5.0f);
    // With no time there are no legs to swing through, so even a ping-pong sets its goal and
    // completes.
    tweens.MoveLocalY(o, 1.0f, 0.0f, TweenOptions().Then([&] { ++completed; }).PingPong());
    EXPECT_EQ(o.GetTransform().localPosition.y, 1.0f);
    EXPECT_EQ(completed, 3);
    // One line for each of the three calls, which needs a log that was empty when the test began.
    EXPECT_EQ(Log::Lines().size(), 3u);
}

TEST_F(TweenTest, WarmPoolStartsAndRunsTweensWithoutAllocating) {
    // What a hit does: a shake pair, a hop pair, a bar step and two pop-up legs.
    std::vector<Object*> objects;
    // Objects are made up front, since creating them inside the measured part would add
    // allocations of its own.
    for (int i = 0; i < 4; ++i) objects.push_back(&Target());
    int done = 0;
    auto hit = [&] {
        Object& track = *objects[0];
        // The measured run stores this callback as well, so its captures must fit without a heap
        // allocation.
        tweens.MoveWorldY(track, -0.25f, 0.15f, TweenOptions(Ease::Shake).Then([&track, this] {
            tweens.MoveWorldY(track, 0.0f, 0.15f, Ease::Shake);
        }));
        tweens.MoveLocalY(*objects[1], 0.1f, 0.04f, TweenOptions().Then([&done] { ++done; }));
        tweens.ScaleLocalZ(*objects[2], 1.0f, 0.5f, TweenOptions(Ease::Linear).Then([&done] { ++done; }));
        tweens.MoveWorld(*objects[3], glm::vec3(1.0f), 0.5f, Ease::EaseOutBounce);
        tweens.Value(*objects[3], 0.0f, 1.0f, 0.3f, [&done](float v) { done += v > 2.0f; });
    };
    // Warm up: the pool grows to what a burst of hits needs.
    for (int i = 0; i < 20; ++i) {
        hit();
        tweens.Tick(0.05f);
    }
    // Two seconds is ample for the last hit's tweens to end, so the measured run starts with the
    // records free.
    for (int i = 0; i < 40; ++i) tweens.Tick(0.05f);
    const std::size_t pool = tweens.PoolSize();

    // Taken just before the measured loops; ticking the manager directly keeps the engine's frame
    // work out of the count.
    const std::size_t before = spectrail::testing::AllocationCount();
    for (int i = 0; i < 20; ++i) {
        hit();
        tweens.Tick(0.05f);
    }
    for (int i = 0; i < 40; ++i) tweens.Tick(0.05f);
    EXPECT_EQ(spectrail::testing::AllocationCount() - before, 0u);
    EXPECT_EQ(tweens.PoolSize(), pool);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}
