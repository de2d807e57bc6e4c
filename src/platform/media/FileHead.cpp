/*
 * Opens a file once, keeps its first bytes, and serves reads by position from that copy or,
 * further in, from the descriptor. Reads go through pread, so they neither use nor move the
 * descriptor's own position.
 */
#include "platform/media/FileHead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::media {

namespace {

// pread until `n` bytes or the end; -1 on an error.
ssize_t ReadAt(int fd, uint8_t* out, size_t n, int64_t offset) {
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (got < 0 && errno == EINTR) continue;
        // Bytes read before the error are dropped, so Read reports 0 and not a partial count.
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

FileHead::FileHead(const std::string& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = std::string("cannot open: ") + std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = static_cast<int64_t>(st.st_size);
    const ssize_t got = ReadAt(fd_, head_.data(), head_.size(), 0);
    // head_ is not initialised, so kept_ marks how much of it holds bytes of the file.
    kept_ = got > 0 ? static_cast<size_t>(got) : 0;
}

FileHead::~FileHead() {
    if (fd_ >= 0) ::close(fd_);
}

size_t FileHead::Read(int64_t offset, uint8_t* out, size_t n) const {
    if (fd_ < 0 || offset < 0 || n == 0) return 0;
    // The head holds the whole file when the file is shorter than it.
    const bool wholeFileKept = kept_ < KEPT;
    const int64_t kept = static_cast<int64_t>(kept_);
    // In a 5000-byte file, 2000 bytes at 4000 yield the last 1000 from memory. In a longer file,
    // 400 bytes at 8000 end at 8400, past the 8192 kept, so the whole request goes to pread.
    if (offset + static_cast<int64_t>(n) <= kept || (wholeFileKept && offset <= kept)) {
        const size_t take = offset >= kept ? 0 : std::min(n, static_cast<size_t>(kept - offset));
        if (take) std::memcpy(out, head_.data() + offset, take);
        return take;
    }
    const ssize_t got = ReadAt(fd_, out, n, offset);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

}  // namespace platform::media
