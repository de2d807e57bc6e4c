// Id3v2Trim: an ID3v2 tag too big to read whole, rebuilt from its small frames. A tag may hold a
// picture of hundreds of megabytes; the tag reader would hold it (and copies of it) in memory.
// The frames are walked by their headers, read by position, and those within the limits are
// copied into a tag of their own that stands in for the file's. Depends on FileHead. Leaves out
// tags it cannot walk safely (ID3v2.2 compression, ID3v2.3 unsynchronisation of the whole tag):
// those are left out whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::media {

class FileHead;

class Id3v2Trim {
public:
    struct Result {
        std::string tag;       // the tag to read in place of the file's: header and kept frames
        int64_t replaced = 0;  // the bytes of the file's own tag it stands for, from offset 0
        std::string skipped;   // what was left out, for the log
    };

    // When the file starts with an ID3v2 tag of more than `limit` bytes: true, with its frames
    // of at most `frameLimit` bytes, as many as fit in `limit`, in `out`. False when the tag is
    // within the limit or there is none: the file is read as it is.
    static bool Trim(const FileHead& file, size_t limit, size_t frameLimit, Result& out);
    // The bytes of the ID3v2 tag the file starts with (header and footer included), 0 when none.
    static uint64_t TagSize(const FileHead& file);
};

}  // namespace platform::media
