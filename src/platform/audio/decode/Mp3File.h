// Mp3File: one libmpg123 handle on an MPEG audio file (MP3, also layers I/II), opened the way a
// clip needs it: floats when the stream's rate differs from the clip's (we resample), 16-bit
// when it matches (the library's own rounding). Gapless, so lengths and seeks are exact to the
// frame. The file is read through a buffer of our own, in large pieces. Used by the whole-clip
// decoder and by streaming; leaves out format changes midway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace platform::audio {

class Mp3File {
public:
    enum class Next { Audio, Done, Failed };

    Mp3File();
    ~Mp3File();
    Mp3File(Mp3File&&) noexcept;
    Mp3File& operator=(Mp3File&&) noexcept;

    // False with `error` when the file cannot be opened or holds no MPEG audio frame.
    bool Open(const std::string& path, int targetRate, std::string& error);
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // 16-bit samples come out (no resampling needed); otherwise 32-bit floats.
    bool Pcm16() const { return pcm16_; }
    // Frames at the stream's rate: exact with an Info header or after Scan, an estimate
    // otherwise, negative when unknown.
    int64_t Length() const;
    // Reads every frame header once: the exact length and a full seek index. False on a read error.
    bool Scan(std::string& error);
    // The next decoded MP3 frame, valid until the next call. On Failed, `reason` says why.
    Next Decode(const void*& samples, size_t& frames, std::string& reason);
    // Moves to `frame` (at the stream's rate, 0 = the first frame of the song, gapless).
    bool Seek(int64_t frame, std::string& error);

private:
    struct HandleDeleter {
        void operator()(mpg123_handle_struct* h) const;
    };
    using Handle = std::unique_ptr<mpg123_handle_struct, HandleDeleter>;
    struct Input;

    bool OpenHandle(const std::string& path, int targetRate, std::string& error);
    bool ReadFormat(std::string& error);

    void Close();

    // The library reads from input_ until the handle is closed, so the handle goes first.
    std::unique_ptr<Input> input_;
    Handle handle_;
    int rate_ = 0;
    int channels_ = 0;
    bool pcm16_ = false;
    long targetRate_ = 0;
};

}  // namespace platform::audio
