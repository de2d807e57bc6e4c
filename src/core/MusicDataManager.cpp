// MusicDataManager: record files through platform::storage; every failure is one log line and
// a false or empty result, never a stop of the list.
// Leaves out sorting (the song list sorts) and any clean-up of records whose audio file is gone.
#include "core/MusicDataManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/WorkThread.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DateTime.h"
#include "platform/storage/FileSystem.h"

namespace spectrail {

namespace {

using platform::Log;
using platform::storage::DataFolder;
using platform::storage::DateTime;
using platform::storage::FileSystem;

const char* const RECORD_EXTENSION = ".json";

// The name of a song's record: its file name and ".json", unless another song of the same file
// name holds that name already.
std::string HomeName(const MusicData& data) { return data.song_name() + RECORD_EXTENSION; }

// 64-bit FNV-1a of the whole path: the same path gives the same tag on every machine and run.
std::string PathTag(const std::string& path) {
    uint64_t hash = 14695981039346656037ULL;
    for (const unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The name of the record of a song whose file name is taken by another song's record:
// "x.mp3.<16 hex digits of the path's tag>.json".
std::string SecondName(const MusicData& data) {
    return data.song_name() + "." + PathTag(data.song_path) + RECORD_EXTENSION;
}

// The folder is built once per data folder; the generation tells when the data folder moved.
struct FolderCache {
    uint64_t generation = UINT64_MAX;
    std::string path;
};

// Makes sure the record folder is there. Logs once and fails when it cannot be.
bool EnsureFolder(const std::string& folder) {
    if (folder.empty()) {
        Log::Write("No data folder is set; song records cannot be stored or loaded");
        return false;
    }
    if (FileSystem::IsDirectory(folder) || FileSystem::CreateDirectories(folder)) return true;
    Log::Write("Cannot create the song folder " + folder);
    return false;
}

// What a record file holds, as far as the store can tell.
enum class Contents {
    Record,      // a readable record
    Missing,     // no file
    Unreadable,  // there, but not a record this store can read, now or later
    Unknown,     // the disk failed the read, or it is no file; it may be fine
};

struct ReadOutcome {
    Contents contents = Contents::Missing;
    std::optional<MusicData> data;
    std::string error;
};

// `listed`: the name comes from a listing of the folder just made, which looked at it already.
ReadOutcome ReadRecordFile(const std::string& file, bool listed = false) {
    ReadOutcome outcome;
    std::string text;
    const bool read = listed ? FileSystem::ReadListedFile(file, text, &outcome.error, MusicData::MAX_TEXT_BYTES)
                             : FileSystem::ReadText(file, text, &outcome.error, MusicData::MAX_TEXT_BYTES);
    if (!read) {
        const int err = errno;
        // A folder, FIFO or device at the record's name is not the player's record: left alone.
        if (err == ENOENT) outcome.contents = Contents::Missing;
        else if (err == EACCES || err == EPERM || err == EFBIG) outcome.contents = Contents::Unreadable;
        else outcome.contents = Contents::Unknown;
        return outcome;
    }
    outcome.data = MusicData::FromJson(text, &outcome.error);
    outcome.contents = outcome.data ? Contents::Record : Contents::Unreadable;
    return outcome;
}

// "20261224-013005": when the file was put aside, so that several keep apart and sort in order.
std::string Stamp() {
    const DateTime::Civil c = DateTime::ToCivil(DateTime::NowTicks());
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return text;
}

// Moves an unreadable record out of the way of a new one, under a name that says why it is
// there. The name never ends in ".json", so the list does not try it again.
bool KeepAside(const std::string& path, const std::string& why) {
    const std::string base = path + ".unreadable-" + Stamp();
    std::string aside = base;
    for (int n = 2; FileSystem::Exists(aside) && n < 100; ++n) aside = base + "-" + std::to_string(n);
    std::string error;
    if (!FileSystem::MoveToFreeName(path, aside, &error)) {
        Log::Write("Cannot save over the unreadable song record " + path + " (" + why +
                   "), nor keep it aside: " + error);
        return false;
    }
    Log::Write("Kept the unreadable song record " + path + " (" + why + ") aside as " + FileSystem::FileName(aside));
    return true;
}

bool IsRecordOf(const ReadOutcome& outcome, const MusicData& data) {
    return outcome.contents == Contents::Record && outcome.data->song_path == data.song_path;
}

// Where the record of a song lives or goes, and what is there now.
struct Place {
    std::string path;
    ReadOutcome found;
};

// The song's own record file, if it has one: at its home name, else at its second name.
std::optional<Place> FindRecord(const std::string& folder, const MusicData& data) {
    for (const std::string& name : {HomeName(data), SecondName(data)}) {
        Place place{folder + name, ReadRecordFile(folder + name)};
        if (IsRecordOf(place.found, data)) return place;
    }
    return std::nullopt;
}

// Where a save of `data` writes: the song's own record, else the home name when that holds no
// other song's record, else the second name. Nothing (and one log line) when the place cannot
// be told or both names are another song's.
std::optional<Place> PlaceFor(const std::string& folder, const MusicData& data) {
    Place home{folder + HomeName(data), ReadRecordFile(folder + HomeName(data))};
    if (IsRecordOf(home.found, data)) return home;
    if (home.found.contents == Contents::Unknown) {
        Log::Write("Cannot save song record " + home.path + ": the record there cannot be checked (" +
                   home.found.error + ")");
        return std::nullopt;
    }
    Place second{folder + SecondName(data), ReadRecordFile(folder + SecondName(data))};
    if (IsRecordOf(second.found, data)) return second;
    if (home.found.contents != Contents::Record) return home;
    if (second.found.contents == Contents::Record || second.found.contents == Contents::Unknown) {
        const std::string why = second.found.contents == Contents::Record
                                    ? "is the record of " + second.found.data->song_path
                                    : "cannot be checked (" + second.found.error + ")";
        Log::Write("Cannot save the song record of " + data.song_path + ": " + home.path + " is the record of " +
                   home.found.data->song_path + ", and " + second.path + " " + why);
        return std::nullopt;
    }
    return second;
}

// Makes room for a new record at `place` without losing what is there. False when the save
// must not go ahead.
bool ClearTheWay(const Place& place) {
    if (place.found.contents != Contents::Unreadable) return true;
    return KeepAside(place.path, place.found.error);
}

// Ends in exactly ".json", and the dot is not the first letter of the file name (".json" is a
// dot file with no extension).
bool IsRecordName(const std::string& path) {
    const std::string_view suffix = RECORD_EXTENSION;
    if (path.size() <= suffix.size() || !path.ends_with(suffix)) return false;
    return path[path.size() - suffix.size() - 1] != '/';
}

// A record is listed only while its audio file is there; it comes back when the file does.
bool AudioFileExists(const MusicData& data) { return !data.song_path.empty() && FileSystem::Exists(data.song_path); }

// One listed record file as read: the record, or why it could not be, and whether its song's
// audio file is there.
struct Loaded {
    std::shared_ptr<MusicData> record;
    std::string error;
    bool audioThere = false;
};

void ReadSlice(const std::vector<std::string>& files, std::vector<Loaded>& loaded, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        ReadOutcome outcome = ReadRecordFile(files[i], true);
        if (!outcome.data) {
            loaded[i].error = std::move(outcome.error);
            continue;
        }
        loaded[i].audioThere = AudioFileExists(*outcome.data);
        loaded[i].record = std::make_shared<MusicData>(std::move(*outcome.data));
    }
}

// A folder of thousands of records is read by a few threads at once, each a run of files of its
// own: the time goes into the system's file calls, which then overlap. A few hundred files are
// read here alone.
constexpr size_t FILES_PER_READER = 512;

void ReadAll(const std::vector<std::string>& files, std::vector<Loaded>& loaded) {
    const size_t readers = std::clamp<size_t>(files.size() / FILES_PER_READER, 1, FileSystem::ParallelReaders());
    const size_t share = (files.size() + readers - 1) / readers;
    std::vector<platform::WorkThread> helpers;
    for (size_t r = 1; r < readers; ++r) {
        const size_t from = std::min(files.size(), r * share), to = std::min(files.size(), from + share);
        helpers.emplace_back([&files, &loaded, from, to] { ReadSlice(files, loaded, from, to); });
    }
    ReadSlice(files, loaded, 0, std::min(files.size(), share));
    for (platform::WorkThread& helper : helpers) helper.Join();
}

}  // namespace

std::string MusicDataManager::SONGS_FOLDER() {
    static FolderCache cache;
    if (cache.generation != DataFolder::Generation()) {
        cache.generation = DataFolder::Generation();
        cache.path = DataFolder::Path().empty() ? std::string() : DataFolder::Path() + "Songs/";
    }
    return cache.path;
}

std::string MusicDataManager::RecordFileName(const MusicData& data) {
    if (data.song_name().empty()) return {};
    const std::string folder = SONGS_FOLDER();
    if (!folder.empty()) {
        if (const std::optional<Place> place = FindRecord(folder, data)) return FileSystem::FileName(place->path);
        // The file name is another song's: this one's record goes, or went, to its second name.
        if (ReadRecordFile(folder + HomeName(data)).contents == Contents::Record) return SecondName(data);
    }
    return HomeName(data);
}

bool MusicDataManager::SaveSong(const MusicData& data, bool overrideFile) {
    const std::string name = data.song_name();
    if (name.empty()) {
        Log::Write("Cannot save a song record without a file name: \"" + data.song_path + "\"");
        return false;
    }
    const std::optional<std::string> text = data.ToJson();
    if (!text) {
        Log::Write("Cannot save the song record of " + name + ": a path is not valid UTF-8");
        return false;
    }
    const std::string folder = SONGS_FOLDER();
    if (!EnsureFolder(folder)) return false;
    const std::optional<Place> place = PlaceFor(folder, data);
    if (!place) return false;
    if (!overrideFile && place->found.contents != Contents::Missing) return false;
    if (!ClearTheWay(*place)) return false;
    std::string error;
    if (!FileSystem::WriteTextAtomic(place->path, *text, &error)) {
        Log::Write("Cannot save song record " + place->path + ": " + error);
        return false;
    }
    return true;
}

bool MusicDataManager::RemoveSong(const MusicData& data) {
    const std::string folder = SONGS_FOLDER();
    if (folder.empty() || data.song_name().empty()) return false;
    const std::optional<Place> place = FindRecord(folder, data);
    if (!place) return false;
    if (FileSystem::Remove(place->path)) return true;
    Log::Write("Cannot delete song record " + place->path);
    return false;
}

std::optional<MusicData> MusicDataManager::ReadSong(const MusicData& data) {
    const std::string folder = SONGS_FOLDER();
    if (folder.empty() || data.song_name().empty()) return std::nullopt;
    std::optional<Place> place = FindRecord(folder, data);
    if (!place) return std::nullopt;
    return std::move(place->found.data);
}

std::vector<std::shared_ptr<MusicData>> MusicDataManager::LoadSongs(std::vector<MusicData>* gone) {
    std::vector<std::shared_ptr<MusicData>> songs;
    const std::string folder = SONGS_FOLDER();
    if (!EnsureFolder(folder)) return songs;
    // One listing serves both the clean-up and the reading.
    std::vector<std::string> files = FileSystem::ListFiles(folder);
    if (const int removed = FileSystem::RemoveLeftoverTemporaries(files); removed > 0) {
        Log::Write("Removed " + std::to_string(removed) + " leftover temporary file(s) of interrupted saves in " +
                   folder);
    }
    std::erase_if(files, [](const std::string& file) { return !IsRecordName(file); });
    std::vector<Loaded> loaded(files.size());
    ReadAll(files, loaded);
    // In listing order, on this thread: the log lines and both lists.
    songs.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Loaded& one = loaded[i];
        if (!one.record) {
            Log::Write("Skipping song record " + files[i] + ": " + one.error);
        } else if (one.audioThere) {
            songs.push_back(std::move(one.record));
        } else if (gone) {
            gone->push_back(std::move(*one.record));
        }
    }
    return songs;
}

}  // namespace spectrail
