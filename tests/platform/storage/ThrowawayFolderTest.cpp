// ThrowawayFolder: gone when the object goes, gone when the process is stopped by SIGINT or
// SIGTERM (and the process still ends by that signal), and the signal-safe removal empties
// real trees larger than one directory read.
#include "platform/storage/ThrowawayFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/TempFolder.h"

using platform::storage::ThrowawayFolder;
namespace fs = std::filesystem;

namespace {

// A tree like a played-in data folder: a log, a lock, records, a leftover temporary; enough
// long names that the listing takes several reads.
void FillLikeADataFolder(const std::string& root) {
    fs::create_directories(root + "Songs/deeper");
    std::ofstream(root + "log.txt") << "GAME IS STARTING...\n";
    std::ofstream(root + "lock") << "1\n";
    std::ofstream(root + "Songs/.tmp-abc123") << "{";
    for (int i = 0; i < 300; ++i) {
        std::ofstream(root + "Songs/" + std::string(60, 'x') + std::to_string(i) + ".mp3.json") << "{}";
    }
    std::ofstream(root + "Songs/deeper/a.json") << "{}";
}

}  // namespace

TEST(ThrowawayFolderTest, RemovedWithEverythingInItWhenTheObjectGoes) {
    std::string path;
    {
        ThrowawayFolder folder;
        ASSERT_TRUE(folder.Create("throwaway-test-"));
        path = folder.Path();
        ASSERT_TRUE(fs::is_directory(path));
        EXPECT_EQ(path.back(), '/');
        FillLikeADataFolder(path);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(ThrowawayFolderTest, SignalSafeRemovalEmptiesABigTree) {
    TempFolder parent;
    const std::string root = parent.Path() + "tree/";
    FillLikeADataFolder(root);
    EXPECT_TRUE(ThrowawayFolder::RemoveTreeSignalSafe(root.c_str()));
    EXPECT_FALSE(fs::exists(root));
    EXPECT_FALSE(ThrowawayFolder::RemoveTreeSignalSafe(root.c_str()));  // nothing left to remove
}

class ThrowawayFolderSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(ThrowawayFolderSignalTest, StoppedProcessLeavesNoFolderAndEndsByTheSignal) {
    const int signal = GetParam();
    int pathPipe[2];
    ASSERT_EQ(pipe(pathPipe), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ThrowawayFolder folder;
        if (!folder.Create("throwaway-signal-")) _exit(1);
        FillLikeADataFolder(folder.Path());
        [[maybe_unused]] ssize_t n = write(pathPipe[1], folder.Path().c_str(), folder.Path().size() + 1);
        for (;;) pause();
    }
    close(pathPipe[1]);
    char buffer[4096] = {};
    ASSERT_GT(read(pathPipe[0], buffer, sizeof buffer - 1), 0);
    close(pathPipe[0]);
    const std::string path = buffer;
    ASSERT_TRUE(fs::is_directory(path));

    kill(child, signal);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(fs::exists(path)) << path;
}

INSTANTIATE_TEST_SUITE_P(StopSignals, ThrowawayFolderSignalTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return std::string(info.param == SIGINT ? "SIGINT" : "SIGTERM"); });
