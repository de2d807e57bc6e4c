// One frame of the game scene's look at 1280x720 with 200 notes on the track and every effect
// running (15 hit bursts, the booster glow, flying pop-ups, a score label that changes): the
// frame's own work (the engine's frame and the drawing into the back buffer, not the wait on
// showing it), with its 50th and 99th percentile, and the same with the showing included
// (where a CPU rasteriser does its pixel work). Under Xvfb (`DISPLAY=:N build/bench/
// bench_render_frame`) that is SDL's software renderer, as the game picks there; with
// SDL_RENDER_DRIVER=opengl it is OpenGL on Mesa's CPU rasteriser. SPECTRAIL_BENCH_WINDOW=WxH
// sets another window size (the screen must hold it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/ObjectConversion.h"
#include "platform/ecs/Rotation.h"
#include "platform/ecs/Translation.h"
#include "platform/ecs/WorldBehaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ManualClock.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Text3D.h"
#include "scenes/GameLook.h"

using namespace platform;

namespace {

constexpr int NOTES = 200;
constexpr float SPACE = 1.5f;

struct Scene {
    ManualClock* clock = new ManualClock(1.0 / 60.0);
    Engine engine{std::unique_ptr<Clock>(clock)};
    std::vector<ui::Text*> labels;

    Scene() {
        ecs::World& world = engine.CreateObject("world").AddComponent<ecs::WorldBehaviour>().GetWorld();
        spectrail::GameLook::Stage(engine);
        Object& track = engine.CreateObject("Track");
        spectrail::GameLook::Track(engine, track, SPACE);
        Object& root = engine.CreateObject("templates");
        root.SetActive(false);
        std::vector<Object*> templates;
        for (int i = 0; i < 6; ++i) templates.push_back(&engine.CreateObject("note", &root));
        spectrail::GameLook::Notes(engine, templates);
        Object& player = engine.CreateObject("Player");
        Object& body = engine.CreateObject("Body", &player);
        body.GetTransform().localPosition = {0.0f, 0.5f, 0.0f};
        spectrail::GameLook::Player(engine, player, body);
        ecs::EntityManager& m = world.Manager();
        for (int i = 0; i < NOTES; ++i) {
            const int lane = i % 3;
            const bool combo = i % 10 == 0;
            const ecs::Entity e =
                m.Instantiate(ecs::ConvertObject(m, *templates[static_cast<size_t>(lane + (combo ? 3 : 0))]));
            const float x = lane == 0 ? SPACE : lane == 2 ? -SPACE : 0.0f;
            m.SetComponentData(e, ecs::Translation{glm::vec3(x, 0.0f, 0.5f + 14.0f * static_cast<float>(i) / NOTES)});
            m.SetComponentData(e, ecs::Rotation{glm::angleAxis(0.1f * static_cast<float>(i), glm::vec3(0, 1, 0))});
        }
        for (int i = 0; i < 16; ++i) {
            Object& fx = engine.CreateObject("burst");
            fx.GetTransform().localPosition = {SPACE * static_cast<float>(i % 3 - 1), 0.0f,
                                               0.2f * static_cast<float>(i / 3)};
            auto& effect = fx.AddComponent<ui::ParticleEffect>();
            effect.SetLooping(true);
            effect.SetDuration(0.4f + 0.05f * static_cast<float>(i));
            const ui::Color c = spectrail::GameLook::LaneColor(i % 3);
            effect.SetColorOverLifetime(ui::Gradient{{0.0f, c}, {1.0f, {c.r, c.g, c.b, 0.0f}}});
        }
        Object& canvas = engine.CreateObject("HUD");
        canvas.AddComponent<ui::Canvas>();
        for (int i = 0; i < 17; ++i) {
            Object& o = engine.CreateObject("label", &canvas);
            o.GetTransform().localPosition = {0.1f + 0.05f * static_cast<float>(i),
                                              0.05f + 0.05f * static_cast<float>(i % 4), 0.0f};
            auto& t = o.AddComponent<ui::Text>();
            t.SetText("Label " + std::to_string(i));
            t.SetFontSize(26.0f);
            labels.push_back(&t);
        }
        for (int i = 0; i < 3; ++i) {
            Object& o = engine.CreateObject("popup");
            o.GetTransform().localPosition = {0.0f, 2.2f + 0.5f * static_cast<float>(i), 4.0f};
            o.AddComponent<ui::Text3D>().SetText(i == 0 ? "50 Note Streak!" : "x1,250");
        }
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p / 100.0 * static_cast<double>(v.size())))];
}

void BM_GameFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Scene scene;
    render::RenderOptions options;
    options.window = true;
    options.vsync = false;  // the showing's own cost, not the display's pace
    // SPECTRAIL_BENCH_WINDOW=1920x1080 for a bigger window (the screen must hold it).
    if (const char* size = std::getenv("SPECTRAIL_BENCH_WINDOW"))
        std::sscanf(size, "%dx%d", &options.width, &options.height);
    auto renderer = render::Renderer::Open(options);
    if (std::string(renderer->Name()) == "null") {
        state.SkipWithError("no display: run under Xvfb (DISPLAY=:N)");
        return;
    }
    std::vector<double> ms, shown;
    int64_t frame = 0;
    for (auto _ : state) {
        // The score changes every few frames, as it does while notes are hit.
        if (++frame % 4 == 0) scene.labels[0]->SetText("Score " + std::to_string(frame * 50));
        const auto start = std::chrono::steady_clock::now();
        scene.clock->Step();
        scene.engine.Frame();
        renderer->Draw(scene.engine);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        renderer->Present();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
        // With a CPU rasteriser the pixels are made while showing (vsync is off here, so no
        // wait for the display is in it): this is the frame's whole cost.
        shown.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000.0);
    }
    state.counters["p50_ms"] = Percentile(ms, 50.0);
    state.counters["p99_ms"] = Percentile(ms, 99.0);
    state.counters["shown_p50_ms"] = Percentile(shown, 50.0);
    state.counters["shown_p99_ms"] = Percentile(shown, 99.0);
    state.SetLabel(renderer->Name());
}
BENCHMARK(BM_GameFrame)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
