#include "platform/audio/decode/Mp3Decoder.h"

#include <mpg123.h>

#include <memory>

#include "platform/audio/decode/ClipWriter.h"

namespace platform::audio {

namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

struct StreamFormat {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
};

// Output at the stream's own rate and channel count, never resampled by the library: floats
// when we resample ourselves, 16-bit when the stream is already at the clip's rate (the
// library's own rounding, and nothing left for us to convert). NO_FRANKENSTEIN keeps the format
// fixed and stops at the length that the Info header announces.
Handle OpenHandle(const std::string& path, bool pcm16, long onlyRate, std::string& error) {
    int code = MPG123_OK;
    Handle h(mpg123_new(nullptr, &code));
    if (!h) {
        error = std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(code);
        return nullptr;
    }
    const long flags = MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN | (pcm16 ? 0 : MPG123_FORCE_FLOAT);
    mpg123_param(h.get(), MPG123_FLAGS, flags, 0.0);
    mpg123_format_none(h.get());
    const int encoding = pcm16 ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) {
        if (onlyRate == 0 || rates[i] == onlyRate) mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, encoding);
    }
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) {
        error = std::string("cannot open: ") + mpg123_strerror(h.get());
        return nullptr;
    }
    return h;
}

bool ReadFormat(mpg123_handle* h, StreamFormat& f, std::string& error) {
    if (mpg123_getformat(h, &f.rate, &f.channels, &f.encoding) != MPG123_OK) {
        // libmpg123's own message here is about its reader hitting the end; ours says what it means.
        error = "not an MP3 or WAV file (no MPEG audio frame found)";
        return false;
    }
    return true;
}

// The tail of a stream that fails after some audio is kept; a stream that fails at once is refused.
bool DecodeFrames(mpg123_handle* h, const StreamFormat& f, ClipWriter& writer, std::string& error, std::string& note) {
    const size_t frameBytes = (f.encoding == MPG123_ENC_SIGNED_16 ? sizeof(int16_t) : sizeof(float)) * f.channels;
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int code = mpg123_decode_frame(h, &frameNumber, &audio, &bytes);
        if (code == MPG123_OK || code == MPG123_NEW_FORMAT) {
            if (f.encoding == MPG123_ENC_SIGNED_16) writer.Write(reinterpret_cast<const int16_t*>(audio), bytes / frameBytes);
            else writer.Write(reinterpret_cast<const float*>(audio), bytes / frameBytes);
            continue;
        }
        if (code == MPG123_DONE) return true;
        const std::string reason = mpg123_strerror(h);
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
    // Since libmpg123 1.27 this is a no-op kept for older libraries; it is safe to repeat.
    static const int initialised = mpg123_init();
    (void)initialised;
    Handle h = OpenHandle(path, false, 0, error);
    StreamFormat format;
    if (!h || !ReadFormat(h.get(), format, error)) return false;
    // With an Info header this is exact; otherwise an estimate, or negative when unknown.
    const int64_t expected = mpg123_length(h.get());
    if (!writer.Begin(static_cast<int>(format.rate), format.channels, expected, error)) return false;
    if (!writer.Resamples()) {
        // Opening again costs a few reads; decoding straight to 16-bit saves a pass over the song.
        h = OpenHandle(path, true, format.rate, error);
        if (!h || !ReadFormat(h.get(), format, error)) return false;
    }
    if (format.encoding != MPG123_ENC_SIGNED_16 && format.encoding != MPG123_ENC_FLOAT_32) {
        error = "the MP3 decoder gives an unexpected sample encoding";
        return false;
    }
    return DecodeFrames(h.get(), format, writer, error, note);
}

}  // namespace platform::audio
