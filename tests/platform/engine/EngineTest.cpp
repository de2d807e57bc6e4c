// The engine's frame: lifecycle order, deferred destroy, scene loads and kept objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"

using namespace platform;

namespace {

// Drives a real Engine frame by frame on a hand-stepped clock and checks what behaviours, scenes,
// transforms and hooks did. Recorder writes tagged lifecycle calls into a list owned by the
// fixture, so one comparison covers both which calls came and their order. Most tests set up
// objects, call the fixture's Step and then look at the list or the engine. Requests such as
// Destroy and LoadScene are checked on both sides of a Step, since they take effect only when the
// frame ends.
struct Recorder : Behaviour {
    explicit Recorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
    void Awake() override { log.push_back(tag + ".Awake"); }
    void Start() override { log.push_back(tag + ".Start"); }
    void Update() override { log.push_back(tag + ".Update"); }
    void OnDestroy() override { log.push_back(tag + ".OnDestroy"); }
    std::vector<std::string>& log;
    std::string tag;
};

struct EngineFixture : ::testing::Test {
    std::vector<std::string> log;  // declared first: it outlives the engine's last OnDestroy
    // The engine's unique_ptr owns the clock; this raw pointer only lets the fixture step it. It
    // must be declared before the engine, whose initializer reads it.
    ManualClock* clock = new ManualClock(1.0 / 60.0);
    Engine engine{std::unique_ptr<Clock>(clock)};
    // The clock moves first, so the frame sees the new time. Calling engine.Frame() alone runs a
    // frame in which no time has passed.
    void Step() {
        clock->Step();
        engine.Frame();
    }
};

}  // namespace

TEST_F(EngineFixture, AwakeAtCreationStartBeforeFirstUpdateThenEveryFrame) {
    engine.CreateObject("a").AddComponent<Recorder>(log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake"}));
    Step();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "a.Update"}));
}

TEST_F(EngineFixture, InactiveObjectSleepsUntilActivated) {
    Object& o = engine.CreateObject("a");
    o.SetActive(false);
    // Added while the object is inactive, so even Awake is held back. After activation, one Step
    // is enough for Awake, Start and Update, in that order.
    o.AddComponent<Recorder>(log, "a");
    Step();
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update"}));
}

TEST_F(EngineFixture, DestroyTakesEffectAtEndOfFrameWithChildren) {
    Object& parent = engine.CreateObject("parent");
    Object& child = engine.CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>(log, "child");
    Ref<Recorder> ref(&rec);
    // Only the parent is destroyed; the child and its component go with it. The Ref turns false
    // once the component is gone, so it can be tested where the plain reference could not.
    engine.Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.Objects().size(), 0u);
    EXPECT_EQ(log.back(), "child.OnDestroy");
}

TEST_F(EngineFixture, SceneLoadAtEndOfFrameKeepsOnlyPersistentObjects) {
    int built = 0;
    engine.RegisterScene(1, [&](Engine& e) {
        ++built;
        e.CreateObject("fresh");
    });
    Object& kept = engine.CreateObject("kept");
    // Never marked itself: it survives the load because its parent is kept.
    engine.CreateObject("child", &kept);
    engine.DontDestroyOnLoad(kept);
    engine.CreateObject("doomed");
    // Only a request. The builder has not run when this returns, so the count is still 0 until the
    // Step below.
    engine.LoadScene(1);
    EXPECT_EQ(built, 0);
    Step();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine.ActiveScene(), 1);
    EXPECT_NE(engine.Find("kept"), nullptr);
    EXPECT_NE(engine.Find("child"), nullptr);
    EXPECT_NE(engine.Find("fresh"), nullptr);
    EXPECT_EQ(engine.Find("doomed"), nullptr);
}

TEST_F(EngineFixture, TemplatesBuildFreshObjectsByName) {
    engine.GetResources().Register("Thing", [](Engine& e) -> Object& { return e.CreateObject("Thing"); });
    Object* a = engine.Instantiate("Thing");
    Object* b = engine.Instantiate("Thing");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // An unregistered name gives a null pointer, so callers have to check the result.
    EXPECT_EQ(engine.Instantiate("Missing"), nullptr);
}

TEST_F(EngineFixture, TimeFollowsClockAndScale) {
    Step();
    EXPECT_EQ(engine.GetTime().DeltaTime(), 0.0f);  // first frame has no previous frame
    Step();
    EXPECT_NEAR(engine.GetTime().DeltaTime(), 1.0 / 60.0, 1e-7);
    engine.GetTime().SetTimeScale(0.5f);
    Step();
    // Game time adds scaled deltas: 0 for the first frame, 1/60 for the second and 0.5/60 for the
    // third, 1.5/60 in all. Real time ignores the scale and counts all three clock steps.
    EXPECT_NEAR(engine.GetTime().GameTime(), 1.5 / 60.0, 1e-9);
    EXPECT_NEAR(engine.GetTime().RealtimeSinceStartupDouble(), 3.0 / 60.0, 1e-12);
}

TEST(TransformTest, WorldPositionThroughParent) {
    Engine engine(std::make_unique<ManualClock>());
    Object& parent = engine.CreateObject("p");
    parent.GetTransform().localPosition = {1, 2, 3};
    parent.GetTransform().localScale = {2, 2, 2};
    Object& child = engine.CreateObject("c", &parent);
    child.GetTransform().localPosition = {1, 0, 0};
    // The parent's scale applies to the local offset before its position is added: x is 1 + 2 * 1
    // = 3, while y and z stay at 2 and 3.
    EXPECT_EQ(child.GetTransform().WorldPosition(), glm::vec3(3, 2, 3));
    // Setting a world position runs the same sum backwards: (1, 2, 5) - (1, 2, 3) = (0, 0, 2),
    // divided by the scale of 2 gives (0, 0, 1).
    child.GetTransform().SetWorldPosition({1, 2, 5});
    EXPECT_EQ(child.GetTransform().localPosition, glm::vec3(0, 0, 1));
}

// Both generators draw once per turn, which keeps them in step. The upper bound is exclusive, and
// an empty range such as 5 to 5 returns its lower bound.
TEST(RandomTest, SameSeedSameSequenceAndRangeBounds) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const int x = a.Range(0, 3);
        EXPECT_EQ(x, b.Range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
    }
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST_F(EngineFixture, ActivationIsToldOnlyOnRealChangesInTheHierarchy) {
    struct Watcher : Behaviour {
        int on = 0, off = 0;
        void OnEnable() override { ++on; }
        void OnDisable() override { ++off; }
    };
    Object& parent = engine.CreateObject("parent");
    Object& child = engine.CreateObject("child", &parent);
    auto& w = child.AddComponent<Watcher>();
    child.SetActive(false);
    child.SetActive(true);
    EXPECT_EQ(w.off, 1);
    EXPECT_EQ(w.on, 1);
    parent.SetActive(false);  // the child goes dark with it
    child.SetActive(false);   // no change: already dark
    // Sets the child's own flag but sends no call, since the parent is still inactive. OnEnable
    // comes with the parent's activation on the next line, which brings both counts to 2.
    child.SetActive(true);
    parent.SetActive(true);
    EXPECT_EQ(w.off, 2);
    EXPECT_EQ(w.on, 2);
}

TEST_F(EngineFixture, SiblingMovesReorderTheParentsChildren) {
    Object& list = engine.CreateObject("list");
    // Holds the rows in creation order and is not touched by the moves, so rows[2] is "c" wherever
    // it now stands among its siblings.
    std::vector<Object*> rows;
    for (const char* name : {"a", "b", "c", "d"}) rows.push_back(&engine.CreateObject(name, &list));
    auto names = [&list] {
        std::string out;
        for (Transform* child : list.GetTransform().Children()) out += child->GetObject().Name();
        return out;
    };
    rows[2]->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(names(), "cabd");
    rows[0]->GetTransform().SetAsLastSibling();
    EXPECT_EQ(names(), "cbda");
    rows[0]->GetTransform().SetAsLastSibling();   // already last
    rows[2]->GetTransform().SetAsFirstSibling();  // already first
    EXPECT_EQ(names(), "cbda");
    list.GetTransform().SetAsFirstSibling();  // no parent: nothing to do
    EXPECT_EQ(names(), "cbda");
}

TEST_F(EngineFixture, AWholeChildOrderIsSetAtOnceOnlyWhenItHoldsEachChildOnce) {
    Object& list = engine.CreateObject("list");
    Object& stranger = engine.CreateObject("x");
    std::vector<Transform*> rows;
    for (const char* name : {"a", "b", "c"}) rows.push_back(&engine.CreateObject(name, &list).GetTransform());
    auto names = [&list] {
        std::string out;
        for (Transform* child : list.GetTransform().Children()) out += child->GetObject().Name();
        return out;
    };
    Transform& t = list.GetTransform();
    EXPECT_TRUE(t.SetChildOrder({rows[2], rows[0], rows[1]}));
    EXPECT_EQ(names(), "cab");
    // A child missing, twice, or one that is not a child: refused, the order kept.
    EXPECT_FALSE(t.SetChildOrder({rows[2], rows[0]}));
    // The length is right, but "c" appears twice and "a" is missing, so comparing sizes alone
    // would not catch it.
    EXPECT_FALSE(t.SetChildOrder({rows[2], rows[2], rows[1]}));
    EXPECT_FALSE(t.SetChildOrder({rows[2], rows[0], &stranger.GetTransform()}));
    EXPECT_EQ(names(), "cab");
    // What a parent that goes away does first: its children are left without one.
    t.ReleaseChildren();
    EXPECT_TRUE(t.Children().empty());
    // The link is cleared on both sides: the parent's list is empty and the child's parent pointer
    // is null.
    EXPECT_EQ(rows[0]->Parent(), nullptr);
}

namespace {

struct FrameCounter : Behaviour {
    int updates = 0;
    int sequenceSteps = 0;
    void Start() override { StartCoroutine(CountFrames()); }
    void Update() override { ++updates; }
    // The loop has no end, so the co_await is what hands control back to the engine on each turn.
    // It comes before the increment, so a step is counted only after a resume.
    Coroutine CountFrames() {
        for (;;) {
            co_await NextFrame{};
            ++sequenceSteps;
        }
    }
};

}  // namespace

TEST_F(EngineFixture, PausedFramesPollAndDrawButNothingMovesUntilResumed) {
    int inputs = 0;
    int draws = 0;
    int systems = 0;
    engine.AddHook(Engine::Stage::Input, [&] { ++inputs; });
    engine.AddHook(Engine::Stage::Systems, [&] { ++systems; });
    engine.AddHook(Engine::Stage::Render, [&] { ++draws; });
    auto& counter = engine.CreateObject("counter").AddComponent<FrameCounter>();
    auto& control = engine.CreateObject("pause control").AddComponent<FrameCounter>();
    // Exempts only this behaviour's Update from the pause; its coroutine still stops.
    control.SetUpdatesWhilePaused(true);
    for (int i = 0; i < 3; ++i) Step();
    const int updates = counter.updates;
    const int steps = counter.sequenceSteps;
    const int64_t frame = engine.GetTime().FrameCount();
    const double real = engine.GetTime().RealtimeSinceStartupDouble();
    engine.SetPaused(true);
    // Calls Frame directly, so the clock stands still during the pause. Input and Render hooks
    // reach 3 + 5 = 8 calls, while Systems stays at 3.
    for (int i = 0; i < 5; ++i) engine.Frame();
    EXPECT_EQ(inputs, 8);
    EXPECT_EQ(draws, 8);
    EXPECT_EQ(systems, 3);
    EXPECT_EQ(counter.updates, updates);
    EXPECT_EQ(counter.sequenceSteps, steps);
    // The other counter's total serves as the baseline because both objects were created before
    // the first Step and had updated equally often.
    EXPECT_EQ(control.updates, updates + 5);  // hears the player, to resume
    EXPECT_EQ(control.sequenceSteps, steps);  // but its sequences wait like all others
    EXPECT_EQ(engine.GetTime().FrameCount(), frame);
    EXPECT_EQ(engine.GetTime().RealtimeSinceStartupDouble(), real);
    engine.SetPaused(false);
    Step();
    EXPECT_EQ(counter.updates, updates + 1);
    EXPECT_EQ(counter.sequenceSteps, steps + 1);
    EXPECT_EQ(systems, 4);
    EXPECT_NEAR(engine.GetTime().DeltaTime(), 1.0 / 60.0, 1e-7);
}
