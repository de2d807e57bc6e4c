// FolderLock on the desktop: flock(LOCK_EX | LOCK_NB) polled until the wait is over. The lock file is never
// deleted: unlinking it would let a waiting copy lock a file that no one else can see.
// Leaves out fcntl record locks, which a second open in the same process would silently share.
#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform::storage {

namespace {

// Short enough that a copy waiting for a save to finish starts soon after it.
constexpr std::chrono::milliseconds RETRY_STEP{20};

std::string LockPath(const std::string& folder) {
    if (!folder.empty() && folder.back() == '/') return folder + FolderLock::FILE_NAME;
    return folder + "/" + FolderLock::FILE_NAME;
}

// The owner's id, as it wrote it; empty when the file holds none yet.
std::string ReadOwner(int fd) {
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return {};
    std::string owner(buffer, static_cast<size_t>(n));
    while (!owner.empty() && (owner.back() == '\n' || owner.back() == ' ')) owner.pop_back();
    return owner;
}

void WriteOwner(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        // Only a courtesy for the copy turned away; the lock holds without it.
        [[maybe_unused]] const ssize_t ignored = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
}

}  // namespace

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::chrono::milliseconds wait) {
    Release();
    detail_.clear();
    const int fd = ::open(LockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        detail_ = std::strerror(errno);
        return Result::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            detail_ = std::strerror(errno);
            ::close(fd);
            return Result::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            detail_ = ReadOwner(fd);
            ::close(fd);
            return Result::Busy;
        }
        std::this_thread::sleep_for(RETRY_STEP);
    }
    fd_ = fd;
    WriteOwner(fd_);
    return Result::Acquired;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    // Closing drops the flock; the file stays for the next owner.
    ::close(fd_);
    fd_ = -1;
}

}  // namespace platform::storage
