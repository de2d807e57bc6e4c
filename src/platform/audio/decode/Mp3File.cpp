#include "platform/audio/decode/Mp3File.h"

#include <mpg123.h>

namespace platform::audio {

void Mp3File::HandleDeleter::operator()(mpg123_handle_struct* h) const {
    mpg123_close(h);
    mpg123_delete(h);
}

Mp3File::Mp3File() = default;
Mp3File::~Mp3File() = default;
Mp3File::Mp3File(Mp3File&&) noexcept = default;
Mp3File& Mp3File::operator=(Mp3File&&) noexcept = default;

bool Mp3File::Open(const std::string& path, int targetRate, std::string& error) {
    // Since libmpg123 1.27 this is a no-op kept for older libraries; it is safe to repeat.
    static const int initialised = mpg123_init();
    (void)initialised;
    if (!OpenHandle(path, false, 0, error) || !ReadFormat(error)) return false;
    if (rate_ != targetRate) return true;
    // Opening again costs a few reads; decoding straight to 16-bit saves a pass over the song.
    return OpenHandle(path, true, rate_, error) && ReadFormat(error);
}

// Output at the stream's own rate and channel count, never resampled by the library.
// NO_FRANKENSTEIN keeps the format fixed and stops at the length that the Info header announces.
bool Mp3File::OpenHandle(const std::string& path, bool pcm16, long onlyRate, std::string& error) {
    handle_.reset();
    int code = MPG123_OK;
    Handle h(mpg123_new(nullptr, &code));
    if (!h) {
        error = std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(code);
        return false;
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
        return false;
    }
    handle_ = std::move(h);
    pcm16_ = pcm16;
    return true;
}

bool Mp3File::ReadFormat(std::string& error) {
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_.get(), &rate, &channels, &encoding) != MPG123_OK) {
        // libmpg123's own message here is about its reader hitting the end; ours says what it means.
        error = "not an MP3 or WAV file (no MPEG audio frame found)";
        return false;
    }
    if (encoding != (pcm16_ ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32)) {
        error = "the MP3 decoder gives an unexpected sample encoding";
        return false;
    }
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    return true;
}

int64_t Mp3File::Length() const { return handle_ ? static_cast<int64_t>(mpg123_length(handle_.get())) : -1; }

bool Mp3File::Scan(std::string& error) {
    if (mpg123_scan(handle_.get()) != MPG123_OK) {
        error = std::string("cannot read it through: ") + mpg123_strerror(handle_.get());
        return false;
    }
    return true;
}

Mp3File::Next Mp3File::Decode(const void*& samples, size_t& frames, std::string& reason) {
    off_t frameNumber = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    const int code = mpg123_decode_frame(handle_.get(), &frameNumber, &audio, &bytes);
    if (code == MPG123_OK || code == MPG123_NEW_FORMAT) {
        const size_t frameBytes = (pcm16_ ? sizeof(int16_t) : sizeof(float)) * channels_;
        samples = audio;
        frames = bytes / frameBytes;
        return Next::Audio;
    }
    if (code == MPG123_DONE) return Next::Done;
    reason = mpg123_strerror(handle_.get());
    return Next::Failed;
}

bool Mp3File::Seek(int64_t frame, std::string& error) {
    if (mpg123_seek(handle_.get(), static_cast<off_t>(frame), SEEK_SET) < 0) {
        error = std::string("cannot seek: ") + mpg123_strerror(handle_.get());
        return false;
    }
    return true;
}

}  // namespace platform::audio
