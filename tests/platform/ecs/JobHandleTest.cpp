// Parallel jobs: the same result as the serial twin over 10,000 entities, structural changes
// and conflicting access waiting for pending jobs, and a failing pass reported, not fatal.
// No timing is asserted; speed is measured by bench/bench_ecs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "TestComponents.h"
#include "platform/ecs/Jobs.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"
#include "platform/engine/Log.h"

using namespace platform::ecs;
using namespace ecs_test;

namespace {

constexpr int kEntities = 10000;

// Speeds, spins and orientations that differ per entity, some orientations off unit length.
void Populate(EntityManager& manager) {
    for (int i = 0; i < kEntities; ++i) {
        const Entity e = manager.CreateEntity();
        const float f = static_cast<float>(i);
        manager.AddComponent(e, Translation{glm::vec3(f, 0.0f, 10.0f)});
        manager.AddComponent(e, Rotation{glm::quat(1.0f + 0.001f * (i % 7), 0.0f, 0.1f, 0.0f)});
        manager.AddComponent(e, Speed{-10.0f + 0.01f * (i % 50)});
        if (i % 3 != 0) manager.AddComponent(e, Spin{0.5f + 0.001f * f});
    }
}

// One frame of movement along +z and spin about the own y axis.
struct Frame {
    float dt;
    void Move(Translation& t, const Speed& s) const { t.Value.z += s.Value * dt; }
    void Turn(Rotation& r, const Spin& s) const {
        const glm::quat q = glm::normalize(r.Value);
        const float a = s.Value * dt;
        r.Value = q * glm::quat(std::cos(a / 2), 0.0f, std::sin(a / 2), 0.0f);
    }
};

TEST(ParallelJob, MatchesSerialPassOverTenThousandEntities) {
    EntityManager serial;
    EntityManager parallel;
    Populate(serial);
    Populate(parallel);
    const Frame frame{1.0f / 60.0f};
    const auto move = [frame](Translation& t, const Speed& s) { frame.Move(t, s); };
    const auto turn = [frame](Rotation& r, const Spin& s) { frame.Turn(r, s); };

    for (int step = 0; step < 3; ++step) {
        RunSerial<Rotation, const Spin>(serial, turn);
        RunSerial<Translation, const Speed>(serial, move);
        const JobHandle turning = ScheduleParallel<Rotation, const Spin>(parallel, turn);
        const JobHandle moving = ScheduleParallel<Translation, const Speed>(parallel, move);
        parallel.CompleteAllJobs();
        EXPECT_TRUE(turning.IsCompleted());
        EXPECT_TRUE(moving.IsCompleted());
    }

    int compared = 0;
    serial.ForEach<const Translation, const Rotation>([&](Entity e, const Translation& t, const Rotation& r) {
        // Bitwise equal: the same float operations per entity, whatever the thread.
        EXPECT_EQ(parallel.GetComponentData<Translation>(e).Value, t.Value);
        EXPECT_EQ(parallel.GetComponentData<Rotation>(e).Value, r.Value);
        ++compared;
    });
    EXPECT_EQ(compared, kEntities);
}

TEST(ParallelJob, StructuralChangeCompletesPendingJobs) {
    EntityManager manager;
    Populate(manager);
    const Entity first{0, 1};
    const Entity spare = manager.CreateEntity();
    manager.AddComponent<Marked>(spare);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"CreateEntity", [&] { manager.CreateEntity(); }},
        {"AddComponent", [&] { manager.AddComponent<Marked>(first); }},
        {"RemoveComponent", [&] { manager.RemoveComponent<Marked>(spare); }},
        {"DestroyEntity", [&] { manager.DestroyEntity(manager.CreateEntity()); }},
        {"Instantiate", [&] { manager.Instantiate(manager.CreateTemplate()); }},
    };
    for (const Case& c : cases) {
        manager.SetComponentData(first, Translation{glm::vec3(0.0f)});
        const JobHandle job = ScheduleParallel<Translation>(manager, [](Translation& t) {
            // Enough work per entity that the job is still running when the change comes.
            for (int k = 0; k < 200; ++k) t.Value.y = std::sqrt(t.Value.y + static_cast<float>(k));
            t.Value.x = -1.0f;
        });
        c.change();
        // The change waited: the job is done and every entity was written.
        EXPECT_TRUE(job.IsCompleted()) << c.name;
        EXPECT_FALSE(manager.HasPendingJobs()) << c.name;
        int written = 0;
        manager.ForEach<const Translation>([&](const Translation& t) { written += t.Value.x == -1.0f; });
        EXPECT_EQ(written, kEntities) << c.name;
    }
}

TEST(ParallelJob, JobReadingWhatAnotherWritesRunsAfterIt) {
    EntityManager manager;
    for (int i = 0; i < kEntities; ++i) {
        const Entity e = manager.CreateEntity();
        manager.AddComponent(e, Counter{i});
        manager.AddComponent(e, Speed{0.0f});
    }
    ScheduleParallel<Counter>(manager, [](Counter& c) { c.Value += 1000000; });
    ScheduleParallel<const Counter, Speed>(manager,
                                           [](const Counter& c, Speed& s) { s.Value = static_cast<float>(c.Value); });
    // A main-thread read of a written type also waits for its writer.
    EXPECT_EQ(manager.GetComponentData<Counter>(Entity{7, 1}).Value, 1000007);
    manager.CompleteAllJobs();
    int ordered = 0;
    manager.ForEach<const Counter, const Speed>([&](const Counter& c, const Speed& s) {
        ordered += s.Value == static_cast<float>(c.Value) && c.Value >= 1000000;
    });
    EXPECT_EQ(ordered, kEntities);
}

TEST(ParallelJob, EmptyQueryGivesCompletedHandle) {
    EntityManager manager;
    manager.AddComponent(manager.CreateEntity(), Speed{});
    const JobHandle none = ScheduleParallel<Speed, Marked>(manager, [](Speed&, Marked&) {});
    EXPECT_TRUE(none.IsCompleted());
    EXPECT_FALSE(manager.HasPendingJobs());
    JobHandle nothing;
    nothing.Complete();
    EXPECT_TRUE(nothing.IsCompleted());
}

TEST(ParallelJob, ThrowingPassIsLoggedAndTheRestRuns) {
    platform::Log::Clear();
    EntityManager manager;
    for (int i = 0; i < kEntities; ++i) manager.AddComponent(manager.CreateEntity(), Counter{i});
    JobHandle job = ScheduleParallel<Counter>(manager, [](Counter& c) {
        if (c.Value == 5) throw std::runtime_error("bad entity");
        c.Value = -1;
    });
    job.Complete();
    job.Complete();  // a second wait logs nothing more
    manager.CompleteAllJobs();
    EXPECT_EQ(platform::Log::Count("ECS job failed: bad entity"), 1);
    int done = 0;
    manager.ForEach<const Counter>([&](const Counter& c) { done += c.Value == -1; });
    // Only the failing entity's chunk stopped at the failure; every other chunk finished.
    EXPECT_GE(done, kEntities - static_cast<int>(EntityManager::kJobChunkSize));
    EXPECT_LT(done, kEntities);
}

}  // namespace
