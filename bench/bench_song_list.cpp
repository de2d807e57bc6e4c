// The song list with 10,000 records ($SPECTRAIL_BENCH_RECORD_COUNT others, 1000 and 50000 for the
// growth): opening the menu (records loaded, rows built, sorted by the configured key, the rows
// in sight bound), leaving it (the counter leave_ms), and one frame of scrolling with the wheel,
// on a headless host. The records come from scripts/make-song-records.py, run once into a folder
// under /tmp (or $SPECTRAIL_BENCH_RECORDS). Targets: opening at most 60 ms at 10k and 300 ms at
// 50k, a scrolling frame well under 16.7 ms. Leaves out drawing: the renderer has its own benchmark.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/GameSettings.h"
#include "library/MusicHome.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"
#include "scenes/MenuScene.h"
#include "scenes/SceneIndex.h"
#include "scenes/Scenes.h"

namespace {

int RecordCount() {
    const char* given = std::getenv("SPECTRAIL_BENCH_RECORD_COUNT");
    const int count = given ? std::atoi(given) : 0;
    return count > 0 ? count : 10000;
}
const int RECORDS = RecordCount();

std::string RecordFolder() {
    const char* given = std::getenv("SPECTRAIL_BENCH_RECORDS");
    const std::string folder = given && *given ? given : "/tmp/spectrail-bench-records-" + std::to_string(RECORDS);
    if (!platform::storage::FileSystem::IsDirectory(folder + "/Songs")) {
        const std::string command = "python3 '" SPECTRAIL_SOURCE_DIR "/scripts/make-song-records.py' '" + folder +
                                    "' " + std::to_string(RECORDS);
        if (std::system(command.c_str()) != 0) return {};
    }
    return folder;
}

struct Menu {
    platform::host::Host host{platform::host::HostOptions{}};
    explicit Menu(const std::string& folder, int sortKey) {
        platform::Log::SetEcho(false);
        platform::storage::DataFolder::Set(folder);
        spectrail::Scenes::Register(host.GetEngine(), 44100);
        spectrail::GameSettings& settings = spectrail::Scenes::CreateSettings(host.GetEngine());
        settings.SortItemType = sortKey;
    }
    void Open() {
        host.GetEngine().LoadSceneNow(spectrail::MENU_SCENE);
        host.Step();  // Start: the list is loaded, built and sorted; the rows in sight are bound
    }
};

void BM_MenuOpens(benchmark::State& state) {
    const std::string folder = RecordFolder();
    if (folder.empty()) {
        state.SkipWithError("could not write the records");
        return;
    }
    Menu menu(folder, static_cast<int>(state.range(0)));
    double leaving = 0.0;
    for (auto _ : state) {
        menu.Open();
        state.PauseTiming();
        spectrail::MusicHome* home = spectrail::MenuScene::Home(menu.host.GetEngine());
        if (!home || home->MusicItemList.size() != static_cast<size_t>(RECORDS)) {
            state.SkipWithError("the list did not load");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        menu.host.GetEngine().LoadSceneNow(spectrail::SPLASH_SCENE);  // the old rows go
        leaving += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["records"] = RECORDS;
    state.counters["leave_ms"] = leaving / static_cast<double>(state.iterations());
}
// Sorted by name (collation, the slowest key) and by date added (the usual first showing). The
// records are read by a few threads: the time is the wall clock the player waits, the CPU
// column that of every thread together.
BENCHMARK(BM_MenuOpens)
    ->Arg(1)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ScrollFrame(benchmark::State& state) {
    const std::string folder = RecordFolder();
    if (folder.empty()) {
        state.SkipWithError("could not write the records");
        return;
    }
    Menu menu(folder, 1);
    menu.Open();
    float direction = -1.0f;
    int frames = 0;
    platform::Engine& engine = menu.host.GetEngine();
    // A steady wheel, 37 points a frame, so rows are rebound on most frames; fed where a
    // window backend feeds it.
    engine.AddHook(platform::Engine::Stage::Input, [&] { engine.GetInput().AddScroll({0.0f, 37.0f * direction}); });
    for (auto _ : state) {
        menu.host.Step();
        if (++frames % 2000 == 0) direction = -direction;
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
