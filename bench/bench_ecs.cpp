// bench_ecs: one frame of note-like movement and spin over 10,000 entities, as two parallel
// jobs against their serial twins. Entities carry Translation, Rotation, a speed and a spin;
// movement reads the orientation, as the game's does, so it waits for the spin job.
// Reports ns per frame and how many threads ran chunks. Rendering and game rules are left out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include <tbb/task_arena.h>

#include "platform/ecs/Jobs.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"

using namespace platform::ecs;

namespace {

constexpr int kEntities = 10000;
constexpr float kDt = 1.0f / 60.0f;

struct Speed {
    float Value;
};
struct Spin {
    float Value;
};
struct WorkerMark {
    std::size_t thread;
};

void Populate(EntityManager& manager) {
    for (int i = 0; i < kEntities; ++i) {
        const Entity e = manager.CreateEntity();
        manager.AddComponent(e, Translation{glm::vec3(1.5f * static_cast<float>(i % 3 - 1), 0.0f, 10.0f)});
        manager.AddComponent(e, Rotation{});
        manager.AddComponent(e, Speed{-10.0f});
        manager.AddComponent(e, Spin{1.0f});
        manager.AddComponent(e, WorkerMark{0});
    }
}

// Turn about the own up axis: normalise, then multiply on the right by the frame's rotation.
void Turn(Rotation& rotation, const Spin& spin) {
    const float half = spin.Value * kDt * 0.5f;
    rotation.Value = glm::normalize(rotation.Value) * glm::quat(std::cos(half), 0.0f, std::sin(half), 0.0f);
}

void Move(Translation& translation, const Speed& speed, const Rotation&) { translation.Value.z += speed.Value * kDt; }

// Distinct threads that ran chunks of one job over every entity.
int ThreadsUsed(EntityManager& manager) {
    ScheduleParallel<WorkerMark>(
        manager, [](WorkerMark& mark) { mark.thread = std::hash<std::thread::id>{}(std::this_thread::get_id()); });
    std::set<std::size_t> threads;
    manager.ForEach<const WorkerMark>([&](const WorkerMark& mark) { threads.insert(mark.thread); });
    return static_cast<int>(threads.size());
}

void ReportThreads(benchmark::State& state, EntityManager& manager) {
    state.counters["tbb_concurrency"] = tbb::this_task_arena::max_concurrency();
    state.counters["threads_used"] = ThreadsUsed(manager);
    state.counters["entities"] = kEntities;
}

void BM_NoteFrameParallel(benchmark::State& state) {
    EntityManager manager;
    Populate(manager);
    for (auto _ : state) {
        ScheduleParallel<Rotation, const Spin>(manager, Turn);
        ScheduleParallel<Translation, const Speed, const Rotation>(manager, Move);
        manager.CompleteAllJobs();
    }
    ReportThreads(state, manager);
}
BENCHMARK(BM_NoteFrameParallel)->Unit(benchmark::kNanosecond)->UseRealTime();

void BM_NoteFrameSerial(benchmark::State& state) {
    EntityManager manager;
    Populate(manager);
    for (auto _ : state) {
        RunSerial<Rotation, const Spin>(manager, Turn);
        RunSerial<Translation, const Speed, const Rotation>(manager, Move);
    }
    state.counters["entities"] = kEntities;
}
BENCHMARK(BM_NoteFrameSerial)->Unit(benchmark::kNanosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
