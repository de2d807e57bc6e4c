// AudioHeader: what kind of audio a file holds, judged from its first bytes before any tag
// library sees it. A tag library handed random bytes searches them byte by byte for a frame
// (tens of milliseconds a file); this check reads the head the tag reader reads anyway. Depends
// on FileHead. Leaves out formats the index does not list (video, playlists, tracker modules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::media {

class FileHead;

class AudioHeader {
public:
    enum class Format { None, Mpeg, Mp4, Wav, Flac, Ogg };

    // The first MPEG frame and what its Info/Xing header (if any) says of the whole stream.
    struct MpegStart {
        int64_t offset = -1;  // where the first frame starts
        int sampleRate = 0;
        int samplesPerFrame = 0;
        bool xing = false;           // an Info/Xing header with a frame count
        uint32_t frames = 0;         // audio frames, the header's own frame not counted
        uint32_t bytes = 0;          // the stream's bytes as the header counts them; 0 when not given
        bool gapless = false;        // an encoder tag with the delay and padding below
        int delay = 0, padding = 0;  // samples the encoder added before and after the audio
        int minFrameBytes = 0;       // a frame of this stream at its lowest bit rate

        // Whether the file could hold what the Info/Xing header claims: every frame takes at
        // least minFrameBytes, so a header claiming more frames than fit is not believed.
        bool ClaimFits(int64_t fileSize) const;
    };

    // The format of the open file; None when its start matches none of them. An MPEG file
    // passes when two valid frame headers follow each other soon after any ID3v2 tag.
    static Format Sniff(const FileHead& file);
    static Format SniffFile(const std::string& path);
    // Sniff, and for an MPEG file where its first frame is and what its Info/Xing header says.
    static Format Sniff(const FileHead& file, MpegStart& start);

    // The length in bytes of the MPEG audio frame whose header starts at `h`, or 0 when the
    // four bytes are not a valid frame header.
    static size_t MpegFrameLength(const uint8_t* h);
};

}  // namespace platform::media
