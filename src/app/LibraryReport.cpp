// LibraryReport: one query of the index and one read of the records per finished scan, so a
// scan costs the page one report and never a report per frame.
#include "app/LibraryReport.h"

#include <map>

#include <nlohmann/json.hpp>

#include "core/MusicData.h"
#include "core/MusicDataManager.h"
#include "library/AlbumData.h"
#include "library/AlbumLoader.h"
#include "platform/host/BrowserPage.h"
#include "platform/media/MediaLibrary.h"
#include "platform/storage/FileSystem.h"

namespace spectrail::app {

void LibraryReport::AfterFrame(platform::media::MediaLibrary& library) {
    if (library.Scanning()) return;
    const uint64_t generation = library.Generation();
    if (generation == reported_) return;
    reported_ = generation;
    platform::host::BrowserPage::Report(Json(AlbumLoader::getAllMusic(), MusicDataManager::LoadSongs()));
}

std::string LibraryReport::Json(const std::vector<AlbumData>& songs,
                                const std::vector<std::shared_ptr<MusicData>>& records) {
    std::map<std::string, const MusicData*> byPath;
    for (const auto& record : records) {
        if (record) byPath[record->song_path] = record.get();
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AlbumData& song : songs) {
        // The name the album browser's row shows: the title tag, else the file's name.
        std::string title = song.Title;
        if (title.empty()) {
            const std::string name = platform::storage::FileSystem::FileName(song.Song_Path);
            const std::string extension = platform::storage::FileSystem::Extension(song.Song_Path);
            title = name.substr(0, name.size() - extension.size());
        }
        const auto found = byPath.find(song.Song_Path);
        const MusicData* record = found == byPath.end() ? nullptr : found->second;
        nlohmann::ordered_json entry = {
            {"title", title},      {"duration", song.Duration}, {"Song_Path", song.Song_Path},
            {"Artis", song.Artis}, {"Album", song.Album},       {"inSongList", record != nullptr}};
        entry["score"] = record && record->song_score >= 0 ? nlohmann::ordered_json(record->song_score) : nullptr;
        list.push_back(std::move(entry));
    }
    nlohmann::ordered_json report = {{"library", std::move(list)}};
    return report.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace spectrail::app
