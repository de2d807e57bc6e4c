// FileHeadStream: TagLib's view of a FileHead. TagLib reads a file's tags through a stream; its
// own file stream goes through the C library's FILE (a lock every thread shares on each open and
// close, a seek call before every read), where this one keeps the position itself and reads by
// position, the first bytes straight from the head already read. Read-only: writes do nothing.
// Depends on TagLib's IOStream and FileHead. Leaves out tag writing.
#pragma once

#include <taglib/tiostream.h>

#include "platform/media/FileHead.h"

namespace platform::media {

class FileHeadStream : public TagLib::IOStream {
public:
    explicit FileHeadStream(const FileHead& file) : file_(file) {}

    TagLib::FileName name() const override { return file_.Path().c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return file_.Open(); }
    void seek(long offset, Position p = Beginning) override;
    long tell() const override { return position_; }
    long length() override { return static_cast<long>(file_.Size()); }
    void truncate(long) override {}

private:
    const FileHead& file_;
    long position_ = 0;
};

}  // namespace platform::media
