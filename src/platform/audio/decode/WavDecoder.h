// WavDecoder: reads a RIFF WAVE file (16-bit PCM or 32-bit float, plain or extensible header)
// into a ClipWriter, a block at a time. Byte order is handled by hand, so it reads the same on
// any machine. Leaves out RF64, compressed formats, other bit depths and more than two channels.
#pragma once

#include <string>

namespace platform::audio {

class ClipWriter;

class WavDecoder {
public:
    // False with `error` when the file is not a WAV we read. On success `note` may say that the
    // data was shorter than its header claimed; what is there is kept.
    static bool Decode(const std::string& path, ClipWriter& writer, std::string& error, std::string& note);
};

}  // namespace platform::audio
