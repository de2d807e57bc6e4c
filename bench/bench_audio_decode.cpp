// Benchmarks of the audio layer: loading a 4-minute MP3 into a clip (with and without the
// resampling to the mixer rate), the resampler's recipes on their own, and one spectrum read.
// Reports the clip's memory. For the peer comparison script: `--decode-only FILE [RATE]` loads a
// song under the streaming threshold whole once, `--decode-whole FILE [RATE]` loads any song whole
// (the same load, never switched to streaming), `--stream-only FILE [RATE]` streams one to its end,
// and `--dump FILE [RATE]` writes the whole-loaded samples to standard output (to compare builds).
// The song is cut from Debian's asc-music into /tmp, never committed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipStream.h"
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
// The 4-minute song is over the streaming threshold; the in-process benchmarks load it whole
// all the same, so they time decoding and not a header scan.
constexpr double LOAD_WHOLE = 1e9;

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
        clip = AudioClip::LoadFile(path, rate, LOAD_WHOLE);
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

void PrintClip(const AudioClip& clip, const char* how) {
    std::printf("%s: %s, %lld frames at %d Hz, %d channels, %.2f s, %.1f MiB held\n", clip.Name().c_str(), how,
                static_cast<long long>(clip.PlayableFrames()), clip.SampleRate(), clip.Channels(), clip.Length(),
                static_cast<double>(clip.MemoryBytes()) / (1024.0 * 1024.0));
}

// The whole song into memory, as the game loads a song under the streaming threshold. A song
// over it would only be scanned here, which measures nothing, so it is refused.
int DecodeOnce(const char* path, int rate) {
    auto clip = AudioClip::LoadFile(path, rate);
    if (!clip) return 1;
    if (clip->Streams()) {
        std::fprintf(stderr, "%s is over %.0f s and would stream: use --stream-only or a shorter song\n", path,
                     AudioClip::STREAM_AFTER_SECONDS);
        return 1;
    }
    PrintClip(*clip, "loaded whole");
    return 0;
}

// Any song whole into memory: the same load as a song under the threshold, not switched to
// streaming however long it is.
int DecodeWhole(const char* path, int rate) {
    auto clip = AudioClip::LoadFile(path, rate, LOAD_WHOLE);
    if (!clip) return 1;
    PrintClip(*clip, "loaded whole");
    return 0;
}

// The whole-loaded samples as raw interleaved 16-bit PCM on standard output.
int Dump(const char* path, int rate) {
    auto clip = AudioClip::LoadFile(path, rate, LOAD_WHOLE);
    if (!clip) return 1;
    const size_t samples = static_cast<size_t>(clip->Frames() * clip->Channels());
    return std::fwrite(clip->Pcm(), sizeof(int16_t), samples, stdout) == samples ? 0 : 1;
}

// A long song decoded to its end the way a headless run reads it: the header scan, then one
// copy's stream read in order, a mixer-sized piece at a time.
int StreamOnce(const char* path, int rate) {
    auto clip = AudioClip::LoadFile(path, rate, 0.0);
    if (!clip || !clip->Streams()) return 1;
    platform::audio::ClipStream stream(clip, platform::audio::ClipStream::Decoding::AheadWaited);
    std::vector<int16_t> piece(static_cast<size_t>(platform::audio::ClipStream::MAX_READ) * clip->Channels());
    int64_t checksum = 0;
    for (int64_t first = 0; first < clip->PlayableFrames(); first += platform::audio::ClipStream::MAX_READ) {
        stream.Read(first, platform::audio::ClipStream::MAX_READ, piece.data());
        checksum += piece[0];
    }
    PrintClip(*clip, "streamed to its end");
    std::printf("checksum %lld\n", static_cast<long long>(checksum));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 || argc == 4) {
        const std::string mode = argv[1];
        const int rate = argc == 4 ? std::atoi(argv[3]) : MIXER_RATE;
        if (mode == "--decode-only") return DecodeOnce(argv[2], rate);
        if (mode == "--decode-whole") return DecodeWhole(argv[2], rate);
        if (mode == "--dump") return Dump(argv[2], rate);
        if (mode == "--stream-only") return StreamOnce(argv[2], rate);
    }
    benchmark::Initialize(&argc, argv);
    const std::string song = SongPath(argc, argv);
    auto native = AudioClip::LoadFile(song, 22050, LOAD_WHOLE);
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
    benchmark::RegisterBenchmark("GetSpectrumData", Spectrum, AudioClip::LoadFile(song, MIXER_RATE, LOAD_WHOLE));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
