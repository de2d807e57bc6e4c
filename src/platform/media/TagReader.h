// TagReader: title, artist, album, exact length and embedded cover of one audio file. Checks
// the file's header before TagLib sees it; an MP3's length comes from its encoder tag (frames
// less delay and padding, as gapless decoding plays it) or, without one, from libmpg123 counting
// the frames; other formats' from TagLib. A file is opened once and its head read once for all
// of that (FileHead); tags are read within TAG_LIMIT, and big ones one at a time per slot of
// the readers' shared gate. Depends on FileHead, AudioHeader, Mp3Length and TagLib (inside the
// .cpp only). One per thread.
#pragma once

#include <cstdint>
#include <semaphore>
#include <string>

#include "platform/media/Mp3Length.h"

namespace platform::media {

class TagReader {
public:
    struct Tags {
        std::string title, artist, album;  // UTF-8; empty when the file has none
        int64_t durationMs = 0;
        std::string picture;  // the embedded cover's bytes (front cover first), empty when none
        std::string note;     // for the log: what was left out as too big, empty when nothing
    };

    // The most of a file's tags held in memory at once: a bigger ID3v2 tag is read from its
    // frames that fit, and a bigger picture or block of any format's tags is left out (the note
    // says so), so a file's tags cost a reader thread a few times this at most.
    static constexpr unsigned long TAG_LIMIT = 4ul << 20;
    // Tags over this take a slot of the gate while they are read and until Release: with a few
    // slots for all threads, the readers hold a few big tags at once, however many they are.
    static constexpr unsigned long BIG = 512ul << 10;

    // `bigTags` is shared by the readers of one scan; none: big tags are read without waiting.
    explicit TagReader(std::counting_semaphore<>* bigTags = nullptr) : bigTags_(bigTags) {}
    ~TagReader() { Release(); }
    TagReader(const TagReader&) = delete;
    TagReader& operator=(const TagReader&) = delete;

    // False with `error` (one short reason) when the file is not audio of a known kind, cannot
    // be opened, or gives neither a length nor a tag.
    // The slot a big tag took goes back once its picture is dealt with; the next Read gives it
    // back too.
    bool Read(const std::string& path, Tags& out, std::string& error);
    void Release();

private:
    // Waits for a slot, once per file.
    void Hold();

    Mp3Length mp3_;
    std::counting_semaphore<>* bigTags_;
    bool holding_ = false;
};

}  // namespace platform::media
