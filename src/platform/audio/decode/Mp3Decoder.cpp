#include "platform/audio/decode/Mp3Decoder.h"

#include "platform/audio/decode/ClipWriter.h"
#include "platform/audio/decode/Mp3File.h"

namespace platform::audio {

namespace {

// The tail of a stream that fails after some audio is kept; a stream that fails at once is refused.
bool DecodeFrames(Mp3File& file, ClipWriter& writer, std::string& error, std::string& note) {
    for (;;) {
        const void* audio = nullptr;
        size_t frames = 0;
        std::string reason;
        const Mp3File::Next next = file.Decode(audio, frames, reason);
        if (next == Mp3File::Next::Audio) {
            if (file.Pcm16()) writer.Write(static_cast<const int16_t*>(audio), frames);
            else writer.Write(static_cast<const float*>(audio), frames);
            continue;
        }
        if (next == Mp3File::Next::Done) return true;
        if (writer.FramesIn() == 0) {
            error = "no audio frame decodes (" + reason + ")";
            return false;
        }
        note = "decoding stopped early (" + reason + "); kept the audio before that point";
        return true;
    }
}

}  // namespace

bool Mp3Decoder::Decode(const std::string& path, ClipWriter& writer, std::string& error, std::string& note) {
    Mp3File file;
    if (!file.Open(path, writer.Rate(), error)) return false;
    // With an Info header this is exact; otherwise an estimate, or negative when unknown.
    if (!writer.Begin(file.Rate(), file.Channels(), file.Length(), error)) return false;
    return DecodeFrames(file, writer, error, note);
}

}  // namespace platform::audio
