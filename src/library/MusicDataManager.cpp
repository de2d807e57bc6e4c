// MusicDataManager: record files through platform::storage; every failure is one log line and
// a false or empty result, never a stop of the list.
// Leaves out sorting (the song list sorts) and any clean-up of records whose audio file is gone.
#include "library/MusicDataManager.h"

#include <cstdint>

#include "platform/engine/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileSystem.h"

namespace spectrail {

namespace {

using platform::Log;
using platform::storage::DataFolder;
using platform::storage::FileSystem;

const char* const RECORD_EXTENSION = ".json";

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

// The record in `file`, or nothing (and one log line) when the file is not a readable record.
std::optional<MusicData> ReadRecord(const std::string& file) {
    std::string text;
    std::string error;
    std::optional<MusicData> data;
    if (FileSystem::ReadText(file, text, &error)) data = MusicData::FromJson(text, &error);
    if (!data) Log::Write("Skipping song record " + file + ": " + error);
    return data;
}

// A record is listed only while its audio file is there; it comes back when the file does.
bool AudioFileExists(const MusicData& data) {
    return !data.song_path.empty() && FileSystem::Exists(data.song_path);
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
    const std::string path = folder + name + RECORD_EXTENSION;
    if (!folder.empty() && !overrideFile && FileSystem::Exists(path)) return false;
    if (!EnsureFolder(folder)) return false;
    std::string error;
    if (!FileSystem::WriteTextAtomic(path, *text, &error)) {
        Log::Write("Cannot save song record " + path + ": " + error);
        return false;
    }
    return true;
}

bool MusicDataManager::RemoveSong(const MusicData& data) {
    const std::string folder = SONGS_FOLDER();
    const std::string name = data.song_name();
    if (folder.empty() || name.empty()) return false;
    const std::string wanted = name + RECORD_EXTENSION;
    for (const std::string& file : FileSystem::ListFiles(folder)) {
        if (FileSystem::FileName(file) != wanted) continue;
        if (FileSystem::Remove(file)) return true;
        Log::Write("Cannot delete song record " + file);
        return false;
    }
    return false;
}

std::vector<std::shared_ptr<MusicData>> MusicDataManager::LoadSongs() {
    std::vector<std::shared_ptr<MusicData>> songs;
    const std::string folder = SONGS_FOLDER();
    if (!EnsureFolder(folder)) return songs;
    for (const std::string& file : FileSystem::ListFiles(folder)) {
        if (FileSystem::Extension(file) != RECORD_EXTENSION) continue;
        std::optional<MusicData> data = ReadRecord(file);
        if (data && AudioFileExists(*data)) songs.push_back(std::make_shared<MusicData>(std::move(*data)));
    }
    return songs;
}

}  // namespace spectrail
