// One frame of the note systems with 10,000 live notes: movement and spin as parallel jobs
// (or serially, for comparison), then combo swap, judging and expiry on the main thread.
// A few notes come due every frame, as in a dense song. Run with `taskset -c 0,1` for 2 cores.
#include <benchmark/benchmark.h>

#include <tbb/global_control.h>

#include "core/BitBoard.h"
#include "core/GameEvents.h"
#include "core/NoteComponents.h"
#include "platform/ecs/EntityManager.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"
#include "platform/ecs/WorldBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"
#include "simulation/LifeTimeCheckSystem.h"
#include "simulation/MoveForwardSystem.h"
#include "simulation/NoteCheckSystem.h"
#include "simulation/NoteComboSystem.h"
#include "simulation/RotationSystem.h"

using namespace spectrail;

namespace {

constexpr int kNotes = 10000;
constexpr double kFrame = 1.0 / 60.0;

struct Track {
    platform::ManualClock* clock = new platform::ManualClock(kFrame);
    platform::Engine engine{std::unique_ptr<platform::Clock>(clock)};
    platform::ecs::World& world =
        engine.CreateObject("EntityWorld").AddComponent<platform::ecs::WorldBehaviour>().GetWorld();
    double nextBeat = 0.0;

    explicit Track(bool parallel) {
        platform::Log::SetEcho(false);
        if (parallel) {
            world.CreateSystem<MoveForwardSystem>();
            world.CreateSystem<RotationSystem>();
        }
        world.CreateSystem<NoteComboSystem>();
        world.CreateSystem<NoteCheckSystem>();
        world.CreateSystem<LifeTimeCheckSystem>();
        GameEvents::I();
        TopUp();
    }

    // Notes due one after another, eight per frame, each living 3 s past its beat; a third spin.
    void TopUp() {
        auto& m = world.Manager();
        const double now = engine.GetTime().RealtimeSinceStartupDouble();
        if (nextBeat < now) nextBeat = now;
        while (static_cast<int>(m.Count()) < kNotes) {
            nextBeat += kFrame / 8.0;
            const int lane = static_cast<int>(m.Count() % 3);
            auto e = m.CreateEntity();
            m.AddComponent(e, platform::ecs::Translation{glm::vec3(0.0f, 0.0f, 20.0f)});
            m.AddComponent(e, platform::ecs::Rotation{});
            m.AddComponent(e, NoteTag{});
            m.AddComponent(e, MoveForwardTag{});
            m.AddComponent(e, MoveSpeed{-10.0f});
            m.AddComponent(e, NoteBeatTimeComponent{static_cast<float>(nextBeat)});
            m.AddComponent(e, LifeTimeComponent{static_cast<float>(nextBeat + 3.0)});
            m.AddComponent(e, BitBoardComponent{BitBoard::GetNoteBitBoard(lane)});
            m.AddComponent(e, NoteIndexComponent{lane});
            if (lane == 0) m.AddComponent(e, RotationSpeed{1.0f});
        }
    }
};

void NoteFrameParallel(benchmark::State& state) {
    Track track(true);
    for (auto _ : state) {
        track.clock->Step();
        track.engine.Frame();
        state.PauseTiming();
        track.TopUp();
        state.ResumeTiming();
    }
    state.counters["notes"] = static_cast<double>(track.world.Manager().Count());
}

// The same frame with the movement and spin passes run on the calling thread.
void NoteFrameSerial(benchmark::State& state) {
    Track track(false);
    MoveForwardSystem& move = track.world.CreateSystem<MoveForwardSystem>();
    RotationSystem& spin = track.world.CreateSystem<RotationSystem>();
    move.SetEnabled(false);
    spin.SetEnabled(false);
    for (auto _ : state) {
        track.clock->Step();
        track.engine.Frame();
        move.RunSerial();
        spin.RunSerial();
        state.PauseTiming();
        track.TopUp();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(NoteFrameParallel)->Unit(benchmark::kMicrosecond);
BENCHMARK(NoteFrameSerial)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
