// FileDescriptor: the descriptor is closed exactly once, by whoever holds it last, and a holder
// going out of scope leaves errno as the failed call before it set it.
#include "platform/storage/FileDescriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

using platform::storage::FileDescriptor;

namespace {

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

int closes = 0;
int CountingClose(int fd) {
    ++closes;
    return ::close(fd);
}

}  // namespace

TEST(FileDescriptorTest, ClosesOnceWhenTheLastHolderGoesAndKeepsErrno) {
    closes = 0;
    int fd = -1;
    {
        FileDescriptor first(open("/dev/null", O_RDONLY | O_CLOEXEC), &CountingClose);
        fd = first.Get();
        ASSERT_TRUE(first.Valid());
        FileDescriptor second(std::move(first));
        EXPECT_FALSE(first.Valid());
        FileDescriptor third;
        third = std::move(second);
        EXPECT_EQ(third.Get(), fd);
        EXPECT_TRUE(IsOpen(fd));
        errno = ENOSPC;  // as a failed write would leave it
    }
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(closes, 1);
}

TEST(FileDescriptorTest, CloseReportsItsResultAndEmptiesTheHolder) {
    FileDescriptor file(open("/dev/null", O_RDONLY | O_CLOEXEC));
    const int fd = file.Get();
    EXPECT_EQ(file.Close(), 0);
    EXPECT_FALSE(file.Valid());
    EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(file.Close(), 0);  // nothing held: nothing to close

    FileDescriptor stale(fd);  // a number that is no longer open
    EXPECT_EQ(stale.Close(), -1);
    EXPECT_EQ(errno, EBADF);
}
