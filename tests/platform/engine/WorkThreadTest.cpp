// WorkThread: Join returns only once the work has returned, and a moved work thread is the one
// to join.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/engine/WorkThread.h"

using platform::WorkThread;

TEST(WorkThread, JoinWaitsForTheWorkToReturn) {
    std::atomic<bool> done{false};
    WorkThread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
    });
    EXPECT_TRUE(worker.Joinable());
    worker.Join();
    EXPECT_TRUE(done);
    EXPECT_FALSE(worker.Joinable());
    worker.Join();  // a second join has nothing to wait for
}

TEST(WorkThread, AMovedWorkThreadIsJoinedThroughItsNewOwner) {
    std::atomic<int> runs{0};
    WorkThread first([&] { ++runs; });
    WorkThread second;
    EXPECT_FALSE(second.Joinable());
    second = std::move(first);
    EXPECT_FALSE(first.Joinable());  // NOLINT(bugprone-use-after-move): the moved-from state is the point
    second.Join();
    EXPECT_EQ(runs, 1);
}
