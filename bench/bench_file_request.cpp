// Benchmarks of file requests: decoding a cover picture (1000 and 3000 pixels a side, JPEG and
// PNG) on its own, and one whole cover request from Send until the main thread sees it done,
// which is how long a panel waits before its fade. The pictures are made by ffmpeg into /tmp
// on first use, never committed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/ManualClock.h"
#include "platform/net/FileRequest.h"
#include "platform/net/RequestBackend.h"
#include "platform/net/Url.h"
#include "platform/net/sdl/SdlImageDecoder.h"

namespace {

std::string Cover(int side, const char* extension) {
    const std::string path = "/tmp/spectrail-bench-cover-" + std::to_string(side) + "." + extension;
    if (!std::filesystem::exists(path)) {
        const std::string cmd = "ffmpeg -v error -y -f lavfi -i testsrc=s=" + std::to_string(side) + "x" +
                                std::to_string(side) + " -frames:v 1 '" + path + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", path.c_str());
    }
    return path;
}

void BM_DecodeCover(benchmark::State& state, const char* extension) {
    const std::string path = Cover(static_cast<int>(state.range(0)), extension);
    const platform::net::SdlImageDecoder decoder;
    for (auto _ : state) {
        std::string error;
        auto texture = decoder.Decode(path, error);
        if (!texture) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(texture->Rgba().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK_CAPTURE(BM_DecodeCover, jpeg, "jpg")->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeCover, png, "png")->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);

// Send, then look every 100 microseconds, as frames would far more rarely: the figure is the
// load itself plus the hand-over, not a frame's wait.
void BM_CoverRequestRoundTrip(benchmark::State& state) {
    const std::string path = Cover(static_cast<int>(state.range(0)), "jpg");
    platform::Engine engine{std::make_unique<platform::ManualClock>(1.0 / 60.0)};
    auto backend = platform::net::RequestBackend::Open();
    engine.GetServices().Provide<platform::net::RequestBackend>(backend.get());
    for (auto _ : state) {
        auto request = platform::net::FileRequest::ForTexture(path);
        request.SetUrl(platform::net::Url::LoopbackToFile(request.Url()));
        request.Send();
        while (!request.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        if (request.Result() != platform::net::RequestResult::Success) {
            state.SkipWithError(request.Error().c_str());
            break;
        }
    }
    engine.GetServices().Provide<platform::net::RequestBackend>(nullptr);
}
BENCHMARK(BM_CoverRequestRoundTrip)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
