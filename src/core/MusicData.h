// MusicData: the stored record of one song in the player's list, and its one-line JSON form.
// Depends on platform/storage (file names, clock) and nlohmann/json (inside the .cpp only).
// Leaves out where the text is kept: MusicDataManager reads and writes the files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace spectrail {

// One instance per song is shared by everything that shows or changes it, so a change made by
// one holder is seen by the others before it is saved.
class MusicData {
public:
    std::string song_path;  // absolute path of the audio file; identifies the song
    bool favorite = false;
    int32_t song_score = -1;      // best score; -1: none saved yet
    float song_percent = -1.0f;   // hit percentage of the best game; -1: none yet
    float song_length = 0.0f;     // seconds
    int64_t song_added = 0;       // date-time ticks (see platform::storage::DateTime)
    int64_t song_lastplayed = 0;  // date-time ticks; 0: never
    std::string cover;            // album-art image path, empty when there is none

    // The title, artist and album tags of the song's file as the media index read them; empty when it
    // has none. Not stored: the index is asked again whenever the list is built.
    std::string title;
    std::string artist;
    std::string album;

    // The file name of song_path with its extension ("Intro.mp3"). Not stored.
    std::string song_name() const;
    // What the player sees as the song's name: "Title - Artist" (or the title alone) where the
    // file's tags hold a title, the file name where they do not.
    std::string shown_name() const;

    // A record for a song the player has just added: no score, never played, added now.
    static std::shared_ptr<MusicData> NewSong(const std::string& path, float lengthSeconds,
                                              const std::string& coverPath);

    // The record as one compact JSON object, keys in field order, no line break. Floats come out
    // in their shortest form that reads back as the same float; a float that is not a number or
    // infinite is written as -1 ("unknown"), since JSON has no way to hold it. Empty when a path
    // is not valid UTF-8: JSON text cannot carry it.
    std::optional<std::string> ToJson() const;

    // A record is a few hundred bytes; two paths at the file system's limit, escaped, stay far
    // below this. Anything larger is not a record this game wrote.
    static constexpr size_t MAX_TEXT_BYTES = 64 * 1024;
    // A record nests one level; this leaves room for what a later version may add, and keeps
    // a hostile file from running the reader's copies out of stack.
    static constexpr int MAX_NESTING = 32;

    // Reads a record. Missing keys keep the values of a newly added song (song_added 0, length 0,
    // no path), unknown keys are ignored. Anything but an object, a value of the wrong type or
    // out of its field's range, a text longer than MAX_TEXT_BYTES or nested deeper than
    // MAX_NESTING, fails, and `error`, when given, says why.
    static std::optional<MusicData> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace spectrail
