// Heap allocations per hit in a whole game scene, once the first pop-ups have been made:
// scoring, booster bar and both pop-up pools react to every hit, with and without a combo.
// Counts through replaced global operator new/delete, on the main thread only; a silent song
// keeps real notes out, so every hit is one raised by hand. Leaves out the audio device.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "audio/JAudio.h"
#include "audio/LevelGenerater.h"
#include "core/GameAssets.h"
#include "core/GameEvents.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/host/Host.h"
#include "presentation/ComboPool.h"
#include "presentation/TextPool.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"
#include "scoring/BoosterBar.h"
#include "scoring/PlayerData.h"

#include "AllocationCounter.h"

using namespace spectrail;

namespace {

constexpr int kWarmUpHits = 100;
constexpr int kMeasuredHits = 1000;
// Ten hits a second, a dense chart: pop-ups overlap and come back free, as in a game.
constexpr int kFramesPerHit = 6;
constexpr float kSongSeconds = 150.0f;

// Allocations made by `work` on this thread.
template <class Work>
long long Counted(Work&& work) {
    const long long before = g_allocations.load(std::memory_order_relaxed);
    t_counting = true;
    work();
    t_counting = false;
    return g_allocations.load(std::memory_order_relaxed) - before;
}

// What the measured hits and the frames after them allocated.
struct Counts {
    long long plainHits = 0;
    long long plainHitAllocations = 0;
    long long milestoneHits = 0;
    long long milestoneHitAllocations = 0;
    long long frames = 0;
    long long frameAllocations = 0;
    long long popups = 0;

    long long Hits() const { return plainHits + milestoneHits; }
    static double Per(long long count, long long of) { return of ? static_cast<double>(count) / of : 0.0; }
};

class RunningGame {
public:
    RunningGame() {
        platform::Log::SetEcho(false);
        platform::Engine& engine = host_.GetEngine();
        const int rate = host_.GetMixer().SampleRate();
        Scenes::Register(engine, rate);
        Scenes::CreateSettings(engine).SetDiff(3);
        std::vector<float> silence(static_cast<std::size_t>(kSongSeconds * static_cast<float>(rate)), 0.0f);
        GameAssets::I()->Music = platform::audio::AudioClip::FromSamples(silence, 1, rate, "silence.wav");
        engine.LoadSceneNow(GAME_SCENE);
        // Until the game runs and the audible copy has started.
        while (!Running() && engine.GetTime().RealtimeSinceStartup() < 30.0f) host_.Step();
        booster_ = engine.Find("BoosterBar")->GetComponent<BoosterBar>();
        textPool_ = engine.Find("StreakPopups")->GetComponent<TextPool>();
        comboPool_ = engine.Find("ComboPopups")->GetComponent<ComboPool>();
        textPool_->onPlay = [this](std::string_view) { ++counts_.popups; };
        comboPool_->onPlay = [this](std::string_view) { ++counts_.popups; };
    }

    bool Running() const {
        GameManager* gm = GameManager::I();
        LevelGenerater* gen = LevelGenerater::I();
        return gm && gm->isGameActive && gen && gen->JAudio() && gen->JAudio()->isActive;
    }

    // One hit and the frames until the next, each counted on its own; a hit by whether it
    // reached a streak milestone (every 25th), which pops a text and plays cues.
    void Hit(int lane, bool combo) {
        if (combo) KeepComboRunning();
        const long long made = Counted([lane] { GameEvents::HitNote(lane); });
        if (PlayerData::Instance()->Streak() % 25 == 0) {
            ++counts_.milestoneHits;
            counts_.milestoneHitAllocations += made;
        } else {
            ++counts_.plainHits;
            counts_.plainHitAllocations += made;
        }
        counts_.frameAllocations += Counted([this] { Frames(kFramesPerHit); });
        counts_.frames += kFramesPerHit;
    }

    // Allocations per frame of the running game with no hit coming.
    double IdleAllocationsPerFrame(int frames) {
        Frames(120);  // the pop-ups still out come home first
        return Counts::Per(Counted([this, frames] { Frames(frames); }), frames);
    }

    void ResetCounts() { counts_ = Counts{}; }
    const Counts& Measured() const { return counts_; }
    std::size_t PooledObjects() const { return textPool_->textPool.size() + comboPool_->textPool.size(); }

private:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) host_.Step();
    }
    // A combo on a full bar in phase FOUR, started again whenever the last one has drained.
    void KeepComboRunning() {
        PlayerData* stats = PlayerData::Instance();
        if (stats->ComboActive) return;
        stats->boosterPhase = BoosterPhase::FOUR;
        booster_->boosterBar->GetTransform().localScale.z = 1.0f;
        booster_->ActiveCombo();
    }

    platform::host::Host host_{platform::host::HostOptions{}};
    BoosterBar* booster_ = nullptr;
    TextPool* textPool_ = nullptr;
    ComboPool* comboPool_ = nullptr;
    Counts counts_;
};

void BM_AllocationsPerHit(benchmark::State& state) {
    const bool combo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        RunningGame game;
        if (!game.Running()) {
            state.SkipWithError("the game did not start");
            break;
        }
        for (int i = 0; i < kWarmUpHits; ++i) game.Hit(i % 3, combo);
        game.ResetCounts();
        const std::size_t pooledBefore = game.PooledObjects();
        state.ResumeTiming();
        for (int i = 0; i < kMeasuredHits; ++i) game.Hit(i % 3, combo);
        state.PauseTiming();
        const Counts& c = game.Measured();
        const double idlePerFrame = game.IdleAllocationsPerFrame(600);
        state.counters["allocs_per_hit"] = Counts::Per(c.plainHitAllocations + c.milestoneHitAllocations, c.Hits());
        state.counters["allocs_per_plain_hit"] = Counts::Per(c.plainHitAllocations, c.plainHits);
        state.counters["allocs_per_milestone_hit"] = Counts::Per(c.milestoneHitAllocations, c.milestoneHits);
        // What the frames after a hit allocate beyond a frame with no hit at all.
        state.counters["deferred_allocs_per_hit"] =
            (static_cast<double>(c.frameAllocations) - idlePerFrame * static_cast<double>(c.frames)) /
            static_cast<double>(c.Hits());
        state.counters["idle_allocs_per_frame"] = idlePerFrame;
        state.counters["popups_per_hit"] = Counts::Per(c.popups, c.Hits());
        state.counters["new_pooled_objects"] = static_cast<double>(game.PooledObjects() - pooledBefore);
        state.ResumeTiming();
    }
}

}  // namespace

// The time covers the 1,000 hits with their frames; the counters are the figures that matter.
BENCHMARK(BM_AllocationsPerHit)->ArgName("combo")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
