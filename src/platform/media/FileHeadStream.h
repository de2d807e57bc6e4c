// FileHeadStream: TagLib's view of a FileHead. TagLib reads a file's tags through a stream; its
// own file stream goes through the C library's FILE (a lock every thread shares on each open and
// close, a seek call before every read), where this one keeps the position itself and reads by
// position, the first bytes straight from the head already read. A block bigger than the limit
// is not read (an empty block, as at the end of a file): a tag of hundreds of megabytes must not
// be held in memory. The file's own ID3v2 tag may be replaced by a smaller one (Id3v2Trim).
// Read-only: writes do nothing. Depends on TagLib's IOStream and FileHead. Leaves out tag writing.
#pragma once

#include <taglib/tiostream.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/media/FileHead.h"

namespace platform::media {

class FileHeadStream : public TagLib::IOStream {
public:
    // `front` stands in for the file's first `replaced` bytes.
    explicit FileHeadStream(const FileHead& file, unsigned long blockLimit, std::string front = {},
                            int64_t replaced = 0);

    // The largest block asked for and not read, 0 when none was.
    unsigned long Refused() const { return refused_; }
    // `wait` is called before a block of more than `bytes` is read (to wait for memory's turn).
    void BeforeBigBlocks(unsigned long bytes, std::function<void()> wait) {
        bigBlock_ = bytes;
        waitForBig_ = std::move(wait);
    }

    TagLib::FileName name() const override { return file_.Path().c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return file_.Open(); }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return position_; }
    long length() override { return size_; }
    void truncate(long) override {}

private:
    size_t ReadAt(long position, uint8_t* out, size_t n) const;

    const FileHead& file_;
    unsigned long blockLimit_;
    std::string front_;
    int64_t replaced_;
    long size_;
    long position_ = 0;
    unsigned long refused_ = 0;
    unsigned long bigBlock_ = 0;
    std::function<void()> waitForBig_;
};

}  // namespace platform::media
