// CoverCache: a cover is kept byte for byte under the name of its hash, once, from any thread
// (also one with a descriptor table of its own, as the scanner's readers have), and a cover an
// earlier scan wrote is not written again.
#include "platform/media/CoverCache.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "platform/storage/TempFolder.h"

using platform::media::CoverCache;
namespace fs = std::filesystem;

namespace {

std::string Picture(unsigned seed, size_t size) {
    std::mt19937 rng(seed);
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    while (bytes.size() < size) bytes += static_cast<char>(rng());
    return bytes;
}

std::vector<fs::path> FilesIn(const std::string& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

}  // namespace

TEST(CoverCacheTest, ManyThreadsStoringTheSameCoversLeaveEachOnceAndWhole) {
    TempFolder folder;
    const std::string covers = folder.Path() + "cache/covers/";
    CoverCache cache(covers);
    const std::vector<std::string> pictures = {Picture(1, 40000), Picture(2, 300), Picture(3, 120000)};
    std::vector<std::vector<std::string>> paths(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < paths.size(); ++t) {
        threads.emplace_back([&, t] {
            // Half the threads as the scanner's readers: with a descriptor table of their own.
            if (t % 2) ::unshare(CLONE_FILES);
            for (const std::string& p : pictures) {
                std::string error;
                paths[t].push_back(cache.Store(p, error));
                EXPECT_EQ(error, "");
            }
        });
    }
    for (std::thread& t : threads) t.join();
    ASSERT_EQ(FilesIn(covers).size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        for (const auto& got : paths) EXPECT_EQ(got[i], paths[0][i]);
        EXPECT_EQ(TempFolder::Read(paths[0][i]), pictures[i]);
        EXPECT_EQ(fs::path(paths[0][i]).extension(), ".png");
    }
}

TEST(CoverCacheTest, ACoverAnEarlierScanWroteIsNotWrittenAgain) {
    TempFolder folder;
    const std::string covers = folder.Path() + "covers/";
    const std::string picture = Picture(4, 5000);
    std::string error;
    const std::string path = CoverCache(covers).Store(picture, error);
    ASSERT_FALSE(path.empty()) << error;
    // Marked, so a second write would show: the next scan's cache finds the name and leaves it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "marked";
    EXPECT_EQ(CoverCache(covers).Store(picture, error), path);
    EXPECT_EQ(TempFolder::Read(path), "marked");
    EXPECT_EQ(FilesIn(covers).size(), 1u);
}

// Covers that differ in one byte anywhere, or only in length, get names of their own.
TEST(CoverCacheTest, EveryDifferenceGivesAnotherName) {
    const std::string base = Picture(5, 70001);
    std::vector<std::string> variants = {base, base + '\0', base.substr(0, base.size() - 1), base.substr(0, 64),
                                         base.substr(0, 8)};
    for (const size_t at : {size_t{9}, size_t{4000}, size_t{69992}, size_t{69999}, size_t{70000}}) {
        std::string v = base;
        v[at] = static_cast<char>(v[at] ^ 0x01);
        variants.push_back(v);
    }
    std::set<uint64_t> names;
    for (const std::string& v : variants) names.insert(CoverCache::Hash(v));
    EXPECT_EQ(names.size(), variants.size());
}

TEST(CoverCacheTest, WhatIsNeitherJpegNorPngGetsNoFile) {
    TempFolder folder;
    std::string error;
    EXPECT_EQ(CoverCache(folder.Path() + "covers/").Store("GIF89a....", error), "");
    EXPECT_NE(error, "");
    EXPECT_FALSE(fs::exists(folder.Path() + "covers/") && !FilesIn(folder.Path() + "covers/").empty());
}
