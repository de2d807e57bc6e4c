// FileDescriptor: the close in one place. Nothing here allocates or takes a lock, so a holder
// may live in a signal handler (close is async-signal-safe).
// Leaves out dup and fcntl flags: the few callers that need them use the number from Get.
#include "platform/storage/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace platform::storage {

int FileDescriptor::SystemClose(int fd) { return ::close(fd); }

FileDescriptor::~FileDescriptor() {
    const int saved = errno;
    Close();
    errno = saved;
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_), close_(other.close_) {
    other.fd_ = -1;
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        close_ = other.close_;
        other.fd_ = -1;
    }
    return *this;
}

int FileDescriptor::Close() {
    if (fd_ < 0) return 0;
    const int fd = fd_;
    fd_ = -1;
    return close_(fd);
}

}  // namespace platform::storage
