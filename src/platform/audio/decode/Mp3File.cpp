#include "platform/audio/decode/Mp3File.h"

#include <mpg123.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::audio {

// libmpg123's own reader asks the system for every frame header and body apart: two or three
// reads an MP3 frame, tens of thousands a song, and as many again for a length scan. Through a
// buffer of this size a 4-minute song is a few hundred reads. Kept small all the same: a file
// cut short while it plays ends at most a buffer (a second or two of a song) after the cut.
struct Mp3File::Input {
    static constexpr size_t BUFFER_BYTES = 16 * 1024;

    std::FILE* file = nullptr;
    std::vector<char> buffer = std::vector<char>(BUFFER_BYTES);

    ~Input() {
        if (file) std::fclose(file);
    }

    static mpg123_ssize_t Read(void* input, void* out, size_t bytes) {
        std::FILE* f = static_cast<Input*>(input)->file;
        const size_t got = std::fread(out, 1, bytes, f);
        if (got == 0 && std::ferror(f)) return -1;
        return static_cast<mpg123_ssize_t>(got);
    }

    static off_t Seek(void* input, off_t offset, int whence) {
        std::FILE* f = static_cast<Input*>(input)->file;
        if (fseeko(f, offset, whence) != 0) return -1;
        return ftello(f);
    }
};

void Mp3File::HandleDeleter::operator()(mpg123_handle_struct* h) const {
    mpg123_close(h);
    mpg123_delete(h);
}

Mp3File::Mp3File() = default;
Mp3File::~Mp3File() { Close(); }
Mp3File::Mp3File(Mp3File&&) noexcept = default;

Mp3File& Mp3File::operator=(Mp3File&& other) noexcept {
    Close();
    input_ = std::move(other.input_);
    handle_ = std::move(other.handle_);
    rate_ = other.rate_;
    channels_ = other.channels_;
    pcm16_ = other.pcm16_;
    targetRate_ = other.targetRate_;
    return *this;
}

void Mp3File::Close() {
    handle_.reset();
    input_.reset();
}

bool Mp3File::Open(const std::string& path, int targetRate, std::string& error) {
    // Since libmpg123 1.27 this is a no-op kept for older libraries; it is safe to repeat.
    static const int initialised = mpg123_init();
    (void)initialised;
    return OpenHandle(path, targetRate, error) && ReadFormat(error);
}

// Output at the stream's own rate and channel count, never resampled by the library: 16-bit at
// the clip's rate, which needs no resampling (a pass over the song saved), floats at any other,
// for the resampler. One handle says which, with no second opening of the file.
// NO_FRANKENSTEIN keeps the format fixed and stops at the length that the Info header announces.
bool Mp3File::OpenHandle(const std::string& path, int targetRate, std::string& error) {
    Close();
    auto input = std::make_unique<Input>();
    input->file = std::fopen(path.c_str(), "rb");
    if (!input->file) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    std::setvbuf(input->file, input->buffer.data(), _IOFBF, input->buffer.size());
    int code = MPG123_OK;
    Handle h(mpg123_new(nullptr, &code));
    if (!h) {
        error = std::string("cannot start the MP3 decoder: ") + mpg123_plain_strerror(code);
        return false;
    }
    mpg123_param(h.get(), MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN, 0.0);
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) {
        const int encoding = rates[i] == targetRate ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32;
        mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, encoding);
    }
    // No cleanup callback: input_ closes the file itself, after the handle.
    if (mpg123_replace_reader_handle(h.get(), Input::Read, Input::Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(h.get(), input.get()) != MPG123_OK) {
        error = std::string("cannot open: ") + mpg123_strerror(h.get());
        return false;
    }
    input_ = std::move(input);
    handle_ = std::move(h);
    targetRate_ = targetRate;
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
    if (encoding != (rate == targetRate_ ? MPG123_ENC_SIGNED_16 : MPG123_ENC_FLOAT_32)) {
        error = "the MP3 decoder gives an unexpected sample encoding";
        return false;
    }
    pcm16_ = encoding == MPG123_ENC_SIGNED_16;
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
