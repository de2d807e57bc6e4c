#include "platform/media/FileHeadStream.h"

#include <algorithm>

namespace platform::media {

TagLib::ByteVector FileHeadStream::readBlock(unsigned long length) {
    const long size = static_cast<long>(file_.Size());
    if (position_ >= size || length == 0) return {};
    // A tag's own size field may claim more than the file holds: never allocate past the end.
    const unsigned long take = std::min<unsigned long>(length, static_cast<unsigned long>(size - position_));
    TagLib::ByteVector bytes(static_cast<unsigned int>(take), '\0');
    const size_t got = file_.Read(position_, reinterpret_cast<uint8_t*>(bytes.data()), take);
    bytes.resize(static_cast<unsigned int>(got));
    position_ += static_cast<long>(got);
    return bytes;
}

void FileHeadStream::seek(long offset, Position p) {
    const long from = p == Beginning ? 0 : p == Current ? position_ : static_cast<long>(file_.Size());
    // As a file does: a position before the start is refused, one past the end is allowed.
    if (from + offset >= 0) position_ = from + offset;
}

}  // namespace platform::media
