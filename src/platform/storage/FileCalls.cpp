// FileCalls: the plain system calls, and the one pointer that a test may redirect.
// Depends on POSIX and <cstdio>'s rename only; the slot starts at the system calls, so code
// that never heard of tests pays one indirect call per file operation.
// Leaves out retrying: FileSystem decides what EINTR and short writes mean.
#include "platform/storage/FileCalls.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace platform::storage {

namespace {

FileCalls& SystemCalls() {
    static FileCalls calls;
    return calls;
}

// The seam's one slot; only tests move it away from the system calls.
FileCalls*& Slot() {
    static FileCalls* current = &SystemCalls();
    return current;
}

}  // namespace

int FileCalls::MakeTemporary(char* pattern) { return ::mkostemp(pattern, O_CLOEXEC); }
int FileCalls::Stat(const char* path, struct stat* st) { return ::stat(path, st); }
int FileCalls::Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileCalls::Read(int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }
ssize_t FileCalls::Write(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int FileCalls::ChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::Sync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const char* from, const char* to) { return std::rename(from, to); }
int FileCalls::Unlink(const char* path) { return ::unlink(path); }

FileCalls& FileCalls::Current() { return *Slot(); }

FileCalls::Override::Override(FileCalls& calls) : before_(Slot()) { Slot() = &calls; }
FileCalls::Override::~Override() { Slot() = before_; }

}  // namespace platform::storage
