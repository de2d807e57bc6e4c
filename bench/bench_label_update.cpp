// The cost of a label per frame through the label cache: unchanged (a lookup: no allocation,
// no font work), set again to the same text (the same), changed (set in its font again), and a
// changed label of three wrapped lines.
// Runs on SDL's software renderer over a plain surface, no display needed.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"
#include "platform/render/sdl/TextCache.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

struct Fixture {
    Engine engine{std::make_unique<ManualClock>(1.0 / 60.0)};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<render::TextCache> cache = std::make_unique<render::TextCache>(renderer);
    ui::Text& label = engine.CreateObject("label").AddComponent<ui::Text>();
    ~Fixture() {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

void Count(benchmark::State& state, long long allocations) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_UnchangedLabel(benchmark::State& state) {
    Log::SetEcho(false);
    Fixture f;
    f.label.SetText("Score: 12,345");
    f.cache->Get(f.label, 36);
    const long long before = g_allocations.load();
    t_counting = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.cache->Get(f.label, 36));
        f.cache->EndFrame();
    }
    t_counting = false;
    Count(state, g_allocations.load() - before);
}
BENCHMARK(BM_UnchangedLabel);

void BM_SameTextSetAgain(benchmark::State& state) {
    Log::SetEcho(false);
    Fixture f;
    const std::string text = "Score: 12,345";
    f.label.SetText(text);
    f.cache->Get(f.label, 36);
    const long long before = g_allocations.load();
    t_counting = true;
    for (auto _ : state) {
        f.label.SetText(text);  // what a display does that writes its text every frame
        benchmark::DoNotOptimize(f.cache->Get(f.label, 36));
        f.cache->EndFrame();
    }
    t_counting = false;
    Count(state, g_allocations.load() - before);
}
BENCHMARK(BM_SameTextSetAgain);

void BM_ChangedLabel(benchmark::State& state) {
    Log::SetEcho(false);
    Fixture f;
    int score = 0;
    std::string text;
    for (auto _ : state) {
        text = "Score: " + std::to_string(score += 50);
        f.label.SetText(text);
        benchmark::DoNotOptimize(f.cache->Get(f.label, 36));
        f.cache->EndFrame();
    }
    state.counters["renders"] = static_cast<double>(f.cache->RenderCount());
}
BENCHMARK(BM_ChangedLabel);

// The calibration's status as it grows: three lines, wrapped to a phone's width, set again on
// every change (each line measured in its fonts while it is broken).
void BM_ChangedWrappedLabel(benchmark::State& state) {
    Log::SetEcho(false);
    Fixture f;
    f.label.SetFontSize(26.0f);
    f.label.SetWrapWidth(640.0f);
    int taps = 0;
    std::string text;
    for (auto _ : state) {
        text = "Audio offset: too few steady taps (2 of 16), kept as it was\nTap on every flash: " +
               std::to_string(++taps % 100) + " taps";
        f.label.SetText(text);
        benchmark::DoNotOptimize(f.cache->Get(f.label, 26));
        f.cache->EndFrame();
    }
    state.counters["renders"] = static_cast<double>(f.cache->RenderCount());
}
BENCHMARK(BM_ChangedWrappedLabel);

}  // namespace

BENCHMARK_MAIN();
