// FileDescriptor: one open POSIX file descriptor, closed when its holder goes, so that no early
// return leaks one. Move-only, like the descriptor it holds.
// Depends on POSIX close only; a holder may close through another call of the same shape (the
// storage module's test seam). Leaves out retrying a close, which on Linux frees the number anyway.
#pragma once

namespace platform::storage {

class FileDescriptor {
public:
    // How the descriptor is closed: close(2) itself unless the holder is told otherwise.
    using CloseCall = int (*)(int fd);
    static int SystemClose(int fd);

    FileDescriptor() = default;
    explicit FileDescriptor(int fd, CloseCall close = &SystemClose) : fd_(fd), close_(close) {}
    // Leaves errno as it was, so that a holder going out of scope never hides why a call failed.
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    // Closes now and says how it went (0, or -1 with errno), for writers to whom a failed close
    // means lost data. 0 when nothing was held. The holder is empty afterwards either way.
    int Close();

private:
    int fd_ = -1;
    CloseCall close_ = &SystemClose;
};

}  // namespace platform::storage
