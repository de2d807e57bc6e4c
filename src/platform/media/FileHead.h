// FileHead: one open audio file, read by position, with its first bytes kept from a single read.
// The header check, the encoder tag and the tag reader all start at a file's head, so one read
// serves them all; what lies further in is read where it is asked for. Owns the descriptor.
// Depends on POSIX open, fstat and pread. Leaves out writing and reading by a moving position.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::media {

class FileHead {
public:
    // Bytes kept from the start: an ID3v2 tag without a cover and the first frames behind it.
    static constexpr size_t KEPT = 8 * 1024;

    // Opens `path` and reads its head; Open() says whether that worked (`Error()` why not).
    explicit FileHead(const std::string& path);
    ~FileHead();
    FileHead(const FileHead&) = delete;
    FileHead& operator=(const FileHead&) = delete;

    bool Open() const { return fd_ >= 0; }
    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }
    int Descriptor() const { return fd_; }
    int64_t Size() const { return size_; }

    // Copies up to `n` bytes from `offset` into `out` and says how many: fewer at the end of
    // the file, 0 past it or when the read fails.
    size_t Read(int64_t offset, uint8_t* out, size_t n) const;

private:
    std::string path_;
    std::string error_;
    int fd_ = -1;
    int64_t size_ = 0;
    std::array<uint8_t, KEPT> head_;  // a fixed buffer on the reader's stack, no allocation per file
    size_t kept_ = 0;
};

}  // namespace platform::media
