// AudioHeader: what kind of audio a file holds, judged from its first bytes before any tag
// library sees it. A tag library handed random bytes searches them byte by byte for a frame
// (tens of milliseconds a file); this check costs one or two small reads. Depends on POSIX
// pread. Leaves out formats the index does not list (video, playlists, tracker modules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::media {

class AudioHeader {
public:
    enum class Format { None, Mpeg, Mp4, Wav, Flac, Ogg };

    // The format of the open file `fd`; None when its start matches none of them. An MPEG
    // file passes when two valid frame headers follow each other soon after any ID3v2 tag.
    static Format Sniff(int fd);
    static Format SniffFile(const std::string& path);

    // The length in bytes of the MPEG audio frame whose header starts at `h`, or 0 when the
    // four bytes are not a valid frame header.
    static size_t MpegFrameLength(const uint8_t* h);
};

}  // namespace platform::media
