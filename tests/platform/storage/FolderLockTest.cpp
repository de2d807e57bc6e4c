// FolderLock: one owner at a time, across open files and across processes, a wait that ends
// as soon as the owner lets go, and the lock dropped by the kernel when the owner dies.
// Real lock files in a temporary folder; the other process is a fork of the test.
#include "platform/storage/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/storage/TempFolder.h"

using platform::storage::FolderLock;
using namespace std::chrono_literals;

TEST(FolderLockTest, SecondOwnerIsTurnedAwayAndToldTheFirstOwnersProcess) {
    TempFolder dir;
    FolderLock first;
    FolderLock second;
    ASSERT_EQ(first.Acquire(dir.Path(), 0ms), FolderLock::Result::Acquired);
    EXPECT_TRUE(first.Held());
    EXPECT_EQ(TempFolder::Read(dir.Path() + FolderLock::FILE_NAME), std::to_string(getpid()) + "\n");

    EXPECT_EQ(second.Acquire(dir.Path(), 50ms), FolderLock::Result::Busy);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(second.Detail(), std::to_string(getpid()));

    first.Release();
    EXPECT_EQ(second.Acquire(dir.Path(), 0ms), FolderLock::Result::Acquired);
}

TEST(FolderLockTest, WaitingOwnerGetsTheFolderOnceTheOwnerLetsGo) {
    TempFolder dir;
    FolderLock first;
    ASSERT_EQ(first.Acquire(dir.Path(), 0ms), FolderLock::Result::Acquired);
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        first.Release();
    });
    FolderLock second;
    // The wait is far longer than the hold: a lock that never retried would come back Busy.
    EXPECT_EQ(second.Acquire(dir.Path(), 30s), FolderLock::Result::Acquired);
    releaser.join();
}

TEST(FolderLockTest, MissingFolderFailsWithTheReason) {
    TempFolder dir;
    FolderLock lock;
    EXPECT_EQ(lock.Acquire(dir.Path() + "gone/", 0ms), FolderLock::Result::Failed);
    EXPECT_FALSE(lock.Held());
    EXPECT_NE(lock.Detail().find("No such file"), std::string::npos) << lock.Detail();
}

// A link at the lock's name is refused, never written through (its target would be truncated);
// a FIFO there never makes the open wait, and a folder there is named as one.
TEST(FolderLockTest, LinkFifoOrFolderAtTheLockIsRefusedAndLeftAsItWas) {
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"link", "the lock file is a link, which is never followed"},
        {"dangling link", "the lock file is a link, which is never followed"},
        {"fifo", "the lock file is a FIFO, not a regular file"},
        {"folder", "the lock file is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        TempFolder elsewhere;
        const std::string lockFile = dir.Path() + FolderLock::FILE_NAME;
        const std::string target = elsewhere.Path() + "target";
        if (std::string(c.name) == "fifo") {
            ASSERT_EQ(mkfifo(lockFile.c_str(), 0644), 0);
        } else if (std::string(c.name) == "folder") {
            ASSERT_TRUE(std::filesystem::create_directory(lockFile));
        } else {
            if (std::string(c.name) == "link") elsewhere.Write("target", "keep");
            ASSERT_EQ(symlink(target.c_str(), lockFile.c_str()), 0);
        }
        FolderLock lock;
        EXPECT_EQ(lock.Acquire(dir.Path(), 0ms), FolderLock::Result::Failed);
        EXPECT_FALSE(lock.Held());
        EXPECT_EQ(lock.Detail(), c.reason);
        if (std::string(c.name) == "link") {
            EXPECT_EQ(TempFolder::Read(target), "keep");
        }
        if (std::string(c.name) == "dangling link") {
            EXPECT_FALSE(std::filesystem::exists(target));
        }
    }
}

// Root writes through any mode, so this case only means something for other users (CI runs it
// as one; the integration test makes a read-only mount for root).
TEST(FolderLockTest, FolderThatCannotBeWrittenIsReadOnlyAndStillHeldAgainstOthers) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into a folder of mode 0555";
    for (const bool lockFileThere : {true, false}) {
        SCOPED_TRACE(lockFileThere ? "lock file there" : "no lock file");
        TempFolder dir;
        if (lockFileThere) dir.Write(FolderLock::FILE_NAME, "");
        chmod(dir.Path().c_str(), 0555);
        FolderLock lock;
        EXPECT_EQ(lock.Acquire(dir.Path(), 0ms), FolderLock::Result::ReadOnly);
        EXPECT_EQ(lock.Detail(), "Permission denied");
        EXPECT_EQ(lock.Held(), lockFileThere);
        FolderLock other;
        EXPECT_EQ(other.Acquire(dir.Path(), 0ms),
                  lockFileThere ? FolderLock::Result::Busy : FolderLock::Result::ReadOnly);
        chmod(dir.Path().c_str(), 0755);
    }
}

// The lock must hold between processes, and a killed owner must not leave the folder locked.
TEST(FolderLockTest, AnotherProcessIsTurnedAwayUntilTheOwnerIsKilled) {
    TempFolder dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock lock;
        const char ok = lock.Acquire(dir.Path(), 0ms) == FolderLock::Result::Acquired ? 'y' : 'n';
        [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
        pause();  // holds the folder until killed
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    FolderLock lock;
    EXPECT_EQ(lock.Acquire(dir.Path(), 0ms), FolderLock::Result::Busy);
    EXPECT_EQ(lock.Detail(), std::to_string(child));

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(lock.Acquire(dir.Path(), 0ms), FolderLock::Result::Acquired);
    EXPECT_EQ(TempFolder::Read(dir.Path() + FolderLock::FILE_NAME), std::to_string(getpid()) + "\n");
    close(ready[0]);
    close(ready[1]);
}
