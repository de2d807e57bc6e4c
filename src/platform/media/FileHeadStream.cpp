#include "platform/media/FileHeadStream.h"

#include <algorithm>
#include <cstring>

namespace platform::media {

FileHeadStream::FileHeadStream(const FileHead& file, unsigned long blockLimit, std::string front, int64_t replaced)
    : file_(file),
      blockLimit_(blockLimit),
      front_(std::move(front)),
      replaced_(replaced),
      size_(static_cast<long>(file.Size() - replaced + static_cast<int64_t>(front_.size()))) {}

size_t FileHeadStream::ReadAt(long position, uint8_t* out, size_t n) const {
    size_t done = 0;
    const auto frontSize = static_cast<long>(front_.size());
    if (position < frontSize) {
        done = std::min(n, static_cast<size_t>(frontSize - position));
        std::memcpy(out, front_.data() + position, done);
    }
    if (done == n) return done;
    const int64_t at = position + static_cast<long>(done) - frontSize + replaced_;
    return done + file_.Read(at, out + done, n - done);
}

TagLib::ByteVector FileHeadStream::readBlock(unsigned long length) {
    if (position_ >= size_ || length == 0) return {};
    // A tag's own size field may claim more than the file holds: never allocate past the end.
    const unsigned long take = std::min<unsigned long>(length, static_cast<unsigned long>(size_ - position_));
    if (take > blockLimit_) {
        refused_ = std::max(refused_, take);
        return {};
    }
    if (waitForBig_ && take > bigBlock_) waitForBig_();
    TagLib::ByteVector bytes(static_cast<unsigned int>(take), '\0');
    const size_t got = ReadAt(position_, reinterpret_cast<uint8_t*>(bytes.data()), take);
    bytes.resize(static_cast<unsigned int>(got));
    position_ += static_cast<long>(got);
    return bytes;
}

void FileHeadStream::seek(long offset, Position p) {
    const long from = p == Beginning ? 0 : p == Current ? position_ : size_;
    // As a file does: a position before the start is refused, one past the end is allowed.
    if (from + offset >= 0) position_ = from + offset;
}

}  // namespace platform::media
