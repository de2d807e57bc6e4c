// The media scanner on a synthetic library of 10,000 MP3 files (bench/make-media-library.py, run
// once into /tmp/spectrail-media-library or $SPECTRAIL_BENCH_LIBRARY), page cache warm: TagLib's
// FileRef alone on one thread and on every core, on all files and on the readable ones (the
// floor), our first scan (walk, header check, tags and covers, exact lengths, one transaction),
// the two in turns for their ratio, an unchanged rescan, and a rescan after 100 files changed.
// Targets: first scan at most 1.5x FileRef on every core, unchanged rescan at most 0.15 s, 100
// changed files at most 0.2 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/media/MediaScanner.h"
#include "platform/media/MediaStore.h"

namespace fs = std::filesystem;
using platform::media::MediaScanner;

namespace {

// The generator's stamp: a library an older generator made is made again.
constexpr const char* LIBRARY_STAMP = "2 covers-68k";

std::string Library() {
    const char* given = std::getenv("SPECTRAIL_BENCH_LIBRARY");
    const std::string folder = given && *given ? given : "/tmp/spectrail-media-library";
    std::ifstream stampFile(folder + "/.stamp");
    std::string stamp;
    std::getline(stampFile, stamp);
    if (stamp != LIBRARY_STAMP) {
        const std::string command = "python3 '" SPECTRAIL_SOURCE_DIR "/bench/make-media-library.py' '" + folder + "'";
        if (std::system(command.c_str()) != 0) return {};
    }
    return folder;
}

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".mp3" && entry.path().filename().string().front() != '.') {
            files.push_back(entry.path().string());
        }
    }
    return files;
}

// The files the generator wrote as audio, without the broken ones it lists in ".broken".
std::vector<std::string> GoodFiles(const std::string& folder) {
    std::ifstream list(folder + "/.broken");
    std::set<std::string> broken;
    for (std::string line; std::getline(list, line);) broken.insert(line);
    std::vector<std::string> good;
    for (const std::string& f : Files(folder)) {
        if (!broken.count(f)) good.push_back(f);
    }
    return good;
}

std::string DataFolder() {
    const std::string folder = (fs::temp_directory_path() / "spectrail-bench-media-data/").string();
    fs::create_directories(folder);
    return folder;
}

MediaScanner::Options Options(const std::string& data) {
    MediaScanner::Options o;
    o.indexPath = data + platform::media::MediaStore::INDEX_FILE;
    o.coverFolder = data + platform::media::MediaStore::COVER_FOLDER;
    o.volumes = {{platform::media::MediaStore::EXTERNAL, {Library()}}};
    return o;
}

void Forget(const std::string& data) {
    for (const char* name : {"media.db", "media.db-wal", "media.db-shm"}) fs::remove(data + name);
    fs::remove_all(data + "cache");
}

// What a tag reader does at the least: open, read the tag and the audio properties.
// `ownTables`: each thread with a descriptor table of its own, as the scanner's readers have.
void ReadWithFileRef(const std::vector<std::string>& files, unsigned threads, bool ownTables = false) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        if (ownTables) ::unshare(CLONE_FILES);
        for (size_t i = next++; i < files.size(); i = next++) {
            TagLib::FileRef f(files[i].c_str());
            if (!f.isNull() && f.tag()) benchmark::DoNotOptimize(f.tag()->title().size());
            if (!f.isNull() && f.audioProperties())
                benchmark::DoNotOptimize(f.audioProperties()->lengthInMilliseconds());
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
}

void BM_FileRefAlone(benchmark::State& state) {
    const std::string library = Library();
    if (library.empty()) return state.SkipWithError("no library");
    const std::vector<std::string> files = Files(library);
    const unsigned threads =
        state.range(0) ? static_cast<unsigned>(state.range(0)) : std::thread::hardware_concurrency();
    ReadWithFileRef(files, threads);  // warms the page cache
    for (auto _ : state) ReadWithFileRef(files, threads);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FileRefAlone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor the first scan is held to: FileRef on the readable files only.
void BM_FileRefAloneGoodFiles(benchmark::State& state) {
    const std::string library = Library();
    if (library.empty()) return state.SkipWithError("no library");
    const std::vector<std::string> files = GoodFiles(library);
    const unsigned threads =
        state.range(0) ? static_cast<unsigned>(state.range(0)) : std::thread::hardware_concurrency();
    ReadWithFileRef(files, threads);
    for (auto _ : state) ReadWithFileRef(files, threads);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FileRefAloneGoodFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same floor as TagLib would give it with the scanner's one change to how threads open
// files: shown beside the floor, not the target's measure.
void BM_FileRefAloneGoodFilesOwnTables(benchmark::State& state) {
    const std::string library = Library();
    if (library.empty()) return state.SkipWithError("no library");
    const std::vector<std::string> files = GoodFiles(library);
    const unsigned threads = std::thread::hardware_concurrency();
    ReadWithFileRef(files, threads, true);
    for (auto _ : state) ReadWithFileRef(files, threads, true);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FileRefAloneGoodFilesOwnTables)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

double Milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

// The target's measure: the floor and a first scan in turns, so a machine shared with other work
// weighs on both alike; the time shown is the scan's, `ratio` the scan over the floor. Read the
// median of the repetitions.
void BM_FirstScanOverFileRef(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const std::string library = Library();
    if (library.empty()) return state.SkipWithError("no library");
    const std::vector<std::string> files = GoodFiles(library);
    const unsigned threads = std::thread::hardware_concurrency();
    const std::string data = DataFolder();
    ReadWithFileRef(files, threads);
    double floorMs = 0, scanMs = 0;
    for (auto _ : state) {
        Forget(data);
        const auto floorStart = std::chrono::steady_clock::now();
        ReadWithFileRef(files, threads);
        floorMs += Milliseconds(floorStart);
        const auto scanStart = std::chrono::steady_clock::now();
        MediaScanner(Options(data)).Run();
        const double scan = Milliseconds(scanStart);
        scanMs += scan;
        state.SetIterationTime(scan / 1000.0);
    }
    state.counters["fileref_ms"] = floorMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = scanMs / floorMs;
}
BENCHMARK(BM_FirstScanOverFileRef)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(7);

void BM_FirstScan(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const std::string data = DataFolder();
    MediaScanner::Report r;
    for (auto _ : state) {
        state.PauseTiming();
        Forget(data);
        state.ResumeTiming();
        r = MediaScanner(Options(data)).Run();
    }
    state.counters["added"] = r.added;
    state.counters["unreadable"] = r.unreadable;
}
BENCHMARK(BM_FirstScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_UnchangedRescan(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const std::string data = DataFolder();
    Forget(data);
    MediaScanner(Options(data)).Run();
    MediaScanner::Report r;
    for (auto _ : state) r = MediaScanner(Options(data)).Run();
    state.counters["read"] = r.read;
}
BENCHMARK(BM_UnchangedRescan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_HundredChangedRescan(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const std::string data = DataFolder();
    Forget(data);
    MediaScanner(Options(data)).Run();
    std::vector<std::string> files = Files(Library());
    MediaScanner::Report r;
    int64_t round = 0;
    // Times no earlier run used, so every touched file differs from its row.
    const int64_t base = static_cast<int64_t>(std::time(nullptr));
    for (auto _ : state) {
        state.PauseTiming();
        // A tagger saved 100 files: new modification times, spread over the library.
        ++round;
        for (size_t i = 0; i < 100; ++i) {
            const std::string& path = files[(i * 97 + static_cast<size_t>(round)) % files.size()];
            const timespec times[2] = {{0, UTIME_OMIT}, {base + round * 1000 + static_cast<int64_t>(i), 0}};
            utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
        state.ResumeTiming();
        r = MediaScanner(Options(data)).Run();
    }
    state.counters["read"] = r.read;
    state.counters["updated"] = r.updated;
}
BENCHMARK(BM_HundredChangedRescan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
