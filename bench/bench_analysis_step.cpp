// One analysis step of the analyser: the analysed copy's spectrum (1024 samples, window,
// FFT, 512 magnitudes), the folding into 64 bands and the smoothing, on a real song
// (a cut of Debian's asc-music, or SPECTRAIL_BENCH_SONG). Target: at most 20 microseconds.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "audio/JAudio.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Log.h"
#include "platform/host/Host.h"

using namespace spectrail;

namespace {

const char* Song() {
    const char* env = std::getenv("SPECTRAIL_BENCH_SONG");
    return env ? env : "/usr/share/games/asc/music/frontiers.mp3";
}

void AnalysisStep(benchmark::State& state) {
    platform::Log::SetEcho(false);
    platform::host::Host host{platform::host::HostOptions{}};
    auto clip = platform::audio::AudioClip::LoadFile(Song(), host.GetMixer().SampleRate());
    if (!clip) {
        state.SkipWithError("no song to analyse");
        return;
    }
    platform::Object& o = host.GetEngine().CreateObject("JAudio");
    auto source = host.GetMixer().CreateSource();
    source->SetClip(clip);
    source->SetBus(platform::audio::Bus::Silent);
    o.AddComponent<platform::audio::AudioSourceComponent>(source);
    JAudio& analyser = o.AddComponent<JAudio>();
    analyser.useBuffer = true;
    analyser.realValue = true;
    source->Play();
    for (int i = 0; i < 600; ++i) host.Step();  // ten seconds into the song
    // Windows one frame apart by turns: the source keeps its last spectrum, and the
    // same window twice would time that copy, not the analysis.
    const int64_t now = source->TimeSamples();
    int64_t step = 0;
    for (auto _ : state) {
        source->GetSpectrumDataAt(analyser.samples.data(), JAudio::SPECTRUM_SIZE, now - (step++ & 1));
        benchmark::DoNotOptimize(analyser.AnalyseSamples().data());
    }
}

}  // namespace

BENCHMARK(AnalysisStep)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
