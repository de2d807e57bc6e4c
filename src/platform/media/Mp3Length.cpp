#include "platform/media/Mp3Length.h"

#include <unistd.h>

#include <mpg123.h>

namespace platform::media {

Mp3Length::Mp3Length() {
    // Since libmpg123 1.27 this is a no-op kept for older libraries; it is safe to repeat.
    static const int initialised = mpg123_init();
    (void)initialised;
    int code = MPG123_OK;
    handle_ = mpg123_new(nullptr, &code);
    // Gapless: the same length the decoder of the game plays, encoder delay and padding cut.
    if (handle_) mpg123_param(handle_, MPG123_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_NO_FRANKENSTEIN, 0.0);
}

Mp3Length::~Mp3Length() {
    if (handle_) mpg123_delete(handle_);
}

int64_t Mp3Length::Milliseconds(int fd, bool countFrames, std::string& error) {
    if (!handle_) {
        error = "cannot start the MP3 reader";
        return -1;
    }
    // The reader reads on from where the descriptor stands; the scanner's reads leave it alone,
    // but a descriptor read by someone else may stand anywhere.
    if (::lseek(fd, 0, SEEK_SET) != 0 || mpg123_open_fd(handle_, fd) != MPG123_OK) {
        error = std::string("cannot open: ") + mpg123_strerror(handle_);
        return -1;
    }
    long rate = 0;
    int channels = 0, encoding = 0;
    int64_t ms = -1;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        error = std::string("no audio frame: ") + mpg123_strerror(handle_);
    } else if (countFrames && mpg123_scan(handle_) != MPG123_OK) {
        error = std::string("cannot count the frames: ") + mpg123_strerror(handle_);
    } else {
        const off_t samples = mpg123_length(handle_);
        if (samples <= 0) {
            error = "no length";
        } else {
            ms = (static_cast<int64_t>(samples) * 1000 + rate / 2) / rate;
        }
    }
    mpg123_close(handle_);
    return ms;
}

}  // namespace platform::media
