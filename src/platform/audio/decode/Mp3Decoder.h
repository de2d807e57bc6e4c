// Mp3Decoder: reads an MPEG audio file (MP3, also layers I/II) with libmpg123 into a ClipWriter.
// Gapless: the encoder's delay and padding are cut, so the length is exact. Skips ID3 tags and a
// little leading junk; refuses files where no audio frame decodes. Leaves out streams whose
// format changes midway (they stop at the change).
#pragma once

#include <string>

namespace platform::audio {

class ClipWriter;

class Mp3Decoder {
public:
    // False with `error` when nothing decodes. On success `note` may say why the audio ends
    // early (a damaged tail); what decoded before it is kept.
    static bool Decode(const std::string& path, ClipWriter& writer, std::string& error, std::string& note);
};

}  // namespace platform::audio
