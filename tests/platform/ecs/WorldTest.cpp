// World: declared order against creation order, disabled systems, the frame time, systems
// that synchronise with pending jobs, and a failing system not stopping the frame.
// Systems here are tiny stand-ins that write to a journal.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestComponents.h"
#include "platform/ecs/World.h"
#include "platform/engine/Log.h"

using namespace platform::ecs;
using namespace ecs_test;

namespace {

std::vector<std::string> journal;

// Three system types so that type-based declarations can be told apart.
template <char Letter>
struct Step : SystemBase {
    Step() : SystemBase(std::string(1, Letter)) {}
    void OnUpdate() override { journal.push_back(Name()); }
};
using A = Step<'A'>;
using B = Step<'B'>;
using C = Step<'C'>;

// Joins the names without a separator, which stays readable because each Step name is one letter.
// An empty string means no Step ran.
std::string Ran() {
    std::string s;
    for (const std::string& name : journal) s += name;
    return s;
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        platform::Log::Clear();
    }
};

// The expected strings follow one rule: of the systems not waiting for another, the earliest
// created runs next. For "ACB", A waits for C, so C runs, then A is free and older than B, giving
// "CAB". For "ABC", A waits, B runs first, then C and A, giving "BCA". In "AB" the declaration
// names a system that was not created and changes nothing.
TEST_F(WorldTest, DeclaredOrderHoldsWhateverTheCreationOrder) {
    struct Case {
        std::string created;  // letters in creation order
        bool declareFirst;    // declare before the systems exist
        std::string expected;
    };
    // Declared: C before A. Everything else keeps creation order.
    const Case cases[] = {
        {"ABC", false, "BCA"}, {"ABC", true, "BCA"},  {"CAB", false, "CAB"},
        {"ACB", false, "CAB"}, {"BAC", false, "BCA"}, {"AB", false, "AB"},
    };
    for (const Case& c : cases) {
        journal.clear();
        World world;
        if (c.declareFirst) world.UpdateBefore<C, A>();
        for (char letter : c.created) {
            if (letter == 'A') world.CreateSystem<A>();
            if (letter == 'B') world.CreateSystem<B>();
            if (letter == 'C') world.CreateSystem<C>();
        }
        if (!c.declareFirst) world.UpdateBefore<C, A>();
        world.Update(0.0f);
        EXPECT_EQ(Ran(), c.expected) << "created " << c.created;
    }
}

TEST_F(WorldTest, DeclareOrderBetweenSystemsAndCycles) {
    World world;
    A& a = world.CreateSystem<A>();
    B& b = world.CreateSystem<B>();
    C& c = world.CreateSystem<C>();
    world.DeclareOrder(c, a);
    world.DeclareOrder(b, c);
    world.Update(0.0f);
    EXPECT_EQ(Ran(), "BCA");

    journal.clear();
    // With C before A and B before C already declared, A before B leaves no valid order. The frame
    // still runs each system once, in creation order, and the cycle is logged once.
    world.DeclareOrder(a, b);  // closes a cycle
    world.Update(0.0f);
    EXPECT_EQ(Ran(), "ABC");
    EXPECT_EQ(platform::Log::Count("has a cycle"), 1);
    EXPECT_EQ(world.GetSystem<B>(), &b);
}

TEST_F(WorldTest, DisabledSystemIsSkippedAndFrameTimeIsShared) {
    struct Timed : SystemBase {
        Timed() : SystemBase("Timed") {}
        void OnCreate() override { created = true; }
        void OnUpdate() override { seen.push_back(DeltaTime()); }
        bool created = false;
        std::vector<float> seen;
    };
    World world;
    Timed& timed = world.CreateSystem<Timed>();
    A& a = world.CreateSystem<A>();
    EXPECT_TRUE(timed.created);
    // A would write to the journal if it ran, so the empty string below proves the skip.
    a.SetEnabled(false);
    world.Update(0.25f);
    world.Update(-1.0f);  // bad input: logged, taken as 0
    EXPECT_EQ(timed.seen, (std::vector<float>{0.25f, 0.0f}));
    EXPECT_EQ(Ran(), "");
    EXPECT_EQ(platform::Log::Count("is not a valid duration"), 1);
}

TEST_F(WorldTest, SynchronisingSystemSeesNoPendingJobsAndFailuresStayContained) {
    struct Mover : SystemBase {
        Mover() : SystemBase("Mover") {}
        void OnUpdate() override {
            // Schedules and returns without waiting, so the work may still be pending when the
            // next system's turn comes.
            Manager().ScheduleParallel<Counter>([](Counter& c) {
                for (int k = 0; k < 100; ++k) c.Value += k;
            });
        }
    };
    struct Checker : SystemBase {
        Checker() : SystemBase("Checker") { SetAlwaysSynchronize(true); }
        void OnUpdate() override {
            pendingSeen = Manager().HasPendingJobs();
            throw std::runtime_error("checked");
        }
        // Starts as true so that the check fails if OnUpdate never runs.
        bool pendingSeen = true;
    };
    World world;
    for (int i = 0; i < 10000; ++i) world.Manager().AddComponent(world.Manager().CreateEntity(), Counter{});
    world.CreateSystem<Mover>();
    Checker& checker = world.CreateSystem<Checker>();
    world.CreateSystem<A>();
    world.Update(0.0f);
    EXPECT_FALSE(checker.pendingSeen);
    EXPECT_EQ(Ran(), "A") << "the system after the failing one still ran";
    EXPECT_TRUE(platform::Log::Contains("World: system Checker failed: checked"));
    EXPECT_FALSE(world.Manager().HasPendingJobs()) << "a frame ends with every job finished";
}

}  // namespace
