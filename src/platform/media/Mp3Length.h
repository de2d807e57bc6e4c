// Mp3Length: the exact playing length of an MP3 file, as the decoder will play it. With an
// Info/Xing header it takes the frame count and the encoder's delay and padding from there (a
// few reads); without one it counts the frames, since the first frame's bit rate says nothing
// of a VBR file's length. Depends on libmpg123 (inside the .cpp only). One per thread.
#pragma once

#include <cstdint>
#include <string>

struct mpg123_handle_struct;

namespace platform::media {

class Mp3Length {
public:
    Mp3Length();
    ~Mp3Length();
    Mp3Length(const Mp3Length&) = delete;
    Mp3Length& operator=(const Mp3Length&) = delete;

    // Milliseconds, rounded, of the open file `fd` (read from its start; the descriptor stays
    // open); -1 with `error` when the file gives no length. `countFrames` walks every frame (a
    // file without an Info/Xing header).
    int64_t Milliseconds(int fd, bool countFrames, std::string& error);

private:
    mpg123_handle_struct* handle_ = nullptr;
};

}  // namespace platform::media
