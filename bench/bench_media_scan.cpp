// The media scanner on a synthetic library of 10,000 MP3 files (bench/make-media-library.py, run
// once into /tmp/spectrail-media-library or $SPECTRAIL_BENCH_LIBRARY), page cache warm: TagLib's
// FileRef alone on one thread and on every core, on all files and on the readable ones (the floor), our first scan (walk, header check,
// tags and covers, exact lengths, one transaction), an unchanged rescan, and a rescan after 100
// files changed. Targets: first scan at most 1.5x FileRef on every core, unchanged rescan at most
// 0.15 s, 100 changed files at most 0.2 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <atomic>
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

std::string Library() {
    const char* given = std::getenv("SPECTRAIL_BENCH_LIBRARY");
    const std::string folder = given && *given ? given : "/tmp/spectrail-media-library";
    if (!fs::is_directory(folder)) {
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
void ReadWithFileRef(const std::vector<std::string>& files, unsigned threads) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < files.size(); i = next++) {
            TagLib::FileRef f(files[i].c_str());
            if (!f.isNull() && f.tag()) benchmark::DoNotOptimize(f.tag()->title().size());
            if (!f.isNull() && f.audioProperties()) benchmark::DoNotOptimize(f.audioProperties()->lengthInMilliseconds());
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

void BM_FileRefAlone(benchmark::State& state) {
    const std::string library = Library();
    if (library.empty()) return state.SkipWithError("no library");
    const std::vector<std::string> files = Files(library);
    const unsigned threads = state.range(0) ? static_cast<unsigned>(state.range(0)) : std::thread::hardware_concurrency();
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
    const unsigned threads = state.range(0) ? static_cast<unsigned>(state.range(0)) : std::thread::hardware_concurrency();
    ReadWithFileRef(files, threads);
    for (auto _ : state) ReadWithFileRef(files, threads);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FileRefAloneGoodFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
