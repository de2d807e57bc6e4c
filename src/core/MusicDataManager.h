// MusicDataManager: the song list on disk, one JSON record file per song in SONGS_FOLDER, named
// after the song's file name (a second song of the same file name gets a name of its own, see
// docs/storage.md). Depends on MusicData and platform/storage. Keeps no list or cache: the
// folder is the list, and every save writes one whole file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MusicData.h"

namespace spectrail {

class MusicDataManager {
public:
    // The data folder followed by "Songs/"; follows every change of the data folder. Empty when no
    // data folder is set, and then every operation below fails with one log line.
    static std::string SONGS_FOLDER();

    // The name of the record file of `data` within SONGS_FOLDER: where its record is, else where
    // a save would put it (song_name + ".json", or the second name below when that file is
    // another song's record); empty when the song has no file name. Files of our own about a
    // song are named after it.
    static std::string RecordFileName(const MusicData& data);

    // Writes the record to its file, creating the folder when missing: the song's own record file
    // where it has one, else SONGS_FOLDER + song_name + ".json", else, when that name holds
    // another song's record (the same file name in another folder), the second name
    // song_name + "." + 16 hex digits of the path's FNV-1a hash + ".json". Another song's record
    // is never replaced. With overrideFile false an existing file is left alone and the result is
    // false. The file is replaced atomically: on any failure the result is false and the old
    // file is as it was.
    // A file there that is not a readable record (broken JSON, a wrong-typed field, no permission
    // to read it) is never overwritten: it is first kept aside as
    // "<name>.json.unreadable-YYYYMMDD-HHMMSS" with one log line. When even that cannot be told
    // (the disk fails the read), the save fails and the file stays.
    static bool SaveSong(const MusicData& data, bool overrideFile);

    // The record of `data`'s song (same song_path) as stored now, read fresh from the disk;
    // nothing when there is none or it cannot be read.
    static std::optional<MusicData> ReadSong(const MusicData& data);

    // Deletes the record file of `data`'s song, found as SaveSong names it; a file of that name
    // that holds another song's record stays. True when it was found and deleted.
    static bool RemoveSong(const MusicData& data);

    // Fresh instances of every record whose audio file exists, in folder listing order. Files not
    // ending in exactly ".json" are ignored; a file that cannot be read as a record is skipped with
    // one log line. Records of missing audio files are left out but stay on disk. Temporaries of
    // saves that were cut short are deleted first (the data folder's owner is the only writer).
    // `gone`, when given, gets the records whose audio file is missing.
    static std::vector<std::shared_ptr<MusicData>> LoadSongs(std::vector<MusicData>* gone = nullptr);
};

}  // namespace spectrail
