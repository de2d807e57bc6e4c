// FolderLock on the desktop: flock(LOCK_EX | LOCK_NB) polled until the wait is over. The lock file is never
// deleted: unlinking it would let a waiting copy lock a file that no one else can see.
// Leaves out fcntl record locks, which a second open in the same process would silently share.
#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform::storage {

namespace {

// Short enough that a copy waiting for a save to finish starts soon after it.
constexpr std::chrono::milliseconds RETRY_STEP{20};

// Never through a link (its target would be truncated), never waiting on a FIFO.
constexpr int OPEN_FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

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

// A folder that nothing can be written into: a read-only disk, or one this user may not write.
bool CannotWrite(const std::string& folder, int openError) {
    return openError == EROFS || ((openError == EACCES || openError == EPERM) && ::access(folder.c_str(), W_OK) != 0);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

}  // namespace

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::chrono::milliseconds wait) {
    Release();
    detail_.clear();
    const Result opened = Open(LockPath(folder), folder);
    if (opened == Result::Failed || !file_.Valid()) return opened;
    const Result waited = Wait(wait);
    if (waited != Result::Acquired) return waited;
    if (readOnly_) return Result::ReadOnly;
    WriteOwner(file_.Get());
    // A lock file that can be written in a folder that cannot (its write permission taken away):
    // owned, but nothing else can be saved there.
    if (::access(folder.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        detail_ = std::strerror(errno);
        return Result::ReadOnly;
    }
    return Result::Acquired;
}

// Opens the lock file for writing, or for reading only when the folder cannot be written; in a
// folder that cannot be written and has no lock file yet, nothing is held (and none is needed:
// this copy cannot change anything there).
FolderLock::Result FolderLock::Open(const std::string& path, const std::string& folder) {
    readOnly_ = false;
    FileDescriptor file(::open(path.c_str(), O_RDWR | O_CREAT | OPEN_FLAGS, 0644));
    int openError = errno;
    if (!file.Valid() && openError != ELOOP && CannotWrite(folder, openError)) {
        readOnly_ = true;
        detail_ = std::strerror(openError);
        file = FileDescriptor(::open(path.c_str(), O_RDONLY | OPEN_FLAGS));
        openError = errno;
        if (!file.Valid() && openError != ELOOP) return Result::ReadOnly;
    }
    if (!file.Valid()) {
        if (openError == ELOOP) detail_ = "the lock file is a link, which is never followed";
        else if (openError == EISDIR) detail_ = "the lock file is a folder, not a regular file";
        else detail_ = std::strerror(openError);
        return Result::Failed;
    }
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        detail_ = std::string("the lock file is ") + KindOf(st.st_mode) + ", not a regular file";
        return Result::Failed;
    }
    file_ = std::move(file);
    return Result::Acquired;
}

FolderLock::Result FolderLock::Wait(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(file_.Get(), LOCK_EX | LOCK_NB) == 0) return Result::Acquired;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            detail_ = std::strerror(errno);
            file_.Close();
            return Result::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            detail_ = ReadOwner(file_.Get());
            file_.Close();
            return Result::Busy;
        }
        std::this_thread::sleep_for(RETRY_STEP);
    }
}

void FolderLock::Release() {
    // Closing drops the flock; the file stays for the next owner.
    file_.Close();
}

}  // namespace platform::storage
