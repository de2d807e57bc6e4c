// Benchmarks of the audio layer: loading a 4-minute MP3 into a clip (with and without the
// resampling to the mixer rate), the resampler's recipes on their own, and one spectrum read.
// Reports the clip's memory. `--decode-only FILE` loads once and exits, for the ffmpeg
// comparison script. The song is cut from Debian's asc-music into /tmp, never committed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/decode/Resampler.h"

namespace {

using platform::audio::AudioClip;
using platform::audio::Mixer;
using platform::audio::ResampleQuality;
using platform::audio::Resampler;

constexpr int MIXER_RATE = 44100;
const char* const SOURCE_SONG = "/usr/share/games/asc/music/frontiers.mp3";
const char* const CUT_SONG = "/tmp/spectrail-bench-song-240s.mp3";

// The song from the command line, the environment, or a 4-minute cut made on first use.
std::string SongPath(int argc, char** argv) {
    if (argc > 1) return argv[1];
    if (const char* env = std::getenv("SPECTRAIL_BENCH_SONG")) return env;
    if (!std::filesystem::exists(CUT_SONG)) {
        const std::string cmd =
            std::string("ffmpeg -v error -y -i '") + SOURCE_SONG + "' -t 240 -c copy '" + CUT_SONG + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not cut %s\n", SOURCE_SONG);
    }
    return CUT_SONG;
}

void LoadFile(benchmark::State& state, const std::string& path, int rate) {
    std::shared_ptr<AudioClip> clip;
    for (auto _ : state) {
        clip = AudioClip::LoadFile(path, rate);
        benchmark::DoNotOptimize(clip.get());
    }
    if (!clip) {
        state.SkipWithError("the song did not load");
        return;
    }
    state.counters["seconds"] = clip->Length();
    state.counters["MiB"] = static_cast<double>(clip->MemoryBytes()) / (1024.0 * 1024.0);
    state.counters["MiB_per_4min"] = state.counters["MiB"] * 240.0 / clip->Length();
}

// Resampling alone, from float frames already decoded at the song's own rate.
void Resample(benchmark::State& state, const std::vector<float>& frames, int channels, int rate,
              ResampleQuality quality) {
    constexpr size_t BLOCK = 32768;  // the blocks ClipWriter gathers before resampling
    for (auto _ : state) {
        Resampler resampler(rate, MIXER_RATE, channels, quality);
        size_t produced = 0;
        for (size_t first = 0; first < frames.size() / channels; first += BLOCK) {
            const size_t n = std::min(BLOCK, frames.size() / channels - first);
            produced += resampler.Process(frames.data() + first * channels, n).size();
        }
        produced += resampler.Flush().size();
        benchmark::DoNotOptimize(produced);
    }
}

std::vector<float> ToFloat(const AudioClip& clip) {
    std::vector<float> out(static_cast<size_t>(clip.Frames() * clip.Channels()));
    for (size_t i = 0; i < out.size(); ++i) out[i] = clip.Pcm()[i] / AudioClip::PCM_SCALE;
    return out;
}

// One spectrum read of a playing source, the analyser's per-step cost. The mixer advances a
// game frame between reads, so each read sees new samples.
void Spectrum(benchmark::State& state, std::shared_ptr<AudioClip> clip) {
    Mixer mixer(MIXER_RATE, 2);
    auto source = mixer.CreateSource();
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->Play();
    mixer.Render(nullptr, MIXER_RATE);
    std::vector<float> bins(512);
    for (auto _ : state) {
        mixer.Render(nullptr, 735);
        source->GetSpectrumData(bins.data(), 512);
        benchmark::DoNotOptimize(bins.data());
    }
}

int DecodeOnce(const char* path) {
    auto clip = AudioClip::LoadFile(path, MIXER_RATE);
    if (!clip) return 1;
    std::printf("%s: %lld frames at %d Hz, %d channels, %.2f s, %.1f MiB\n", clip->Name().c_str(),
                static_cast<long long>(clip->Frames()), clip->SampleRate(), clip->Channels(), clip->Length(),
                static_cast<double>(clip->MemoryBytes()) / (1024.0 * 1024.0));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--decode-only") return DecodeOnce(argv[2]);
    benchmark::Initialize(&argc, argv);
    const std::string song = SongPath(argc, argv);
    auto native = AudioClip::LoadFile(song, 22050);
    if (!native) return 1;
    const int nativeRate = native->SampleRate();

    benchmark::RegisterBenchmark("LoadFile/44100", LoadFile, song, MIXER_RATE)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadFile/native_22050_no_resampling", LoadFile, song, nativeRate)
        ->Unit(benchmark::kMillisecond);
    const std::vector<float> frames = ToFloat(*native);
    const std::pair<const char*, ResampleQuality> recipes[] = {{"Resample/quick", ResampleQuality::Quick},
                                                               {"Resample/low", ResampleQuality::Low},
                                                               {"Resample/medium", ResampleQuality::Medium},
                                                               {"Resample/high", ResampleQuality::High}};
    for (const auto& [name, quality] : recipes) {
        benchmark::RegisterBenchmark(name, Resample, std::cref(frames), native->Channels(), nativeRate, quality)
            ->Unit(benchmark::kMillisecond);
    }
    native.reset();
    benchmark::RegisterBenchmark("GetSpectrumData", Spectrum, AudioClip::LoadFile(song, MIXER_RATE));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
