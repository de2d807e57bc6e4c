// LibraryReport: what the song library holds once a scan has ended, told to the page (through
// BrowserPage) as {"library": [...]}: each song the album browser lists, with the title its row
// shows, its length, path, artist and album, whether the song list has it and its best score.
// A page's test reads the lists from data instead of from a screenshot. Depends on the media
// index (AlbumLoader) and the song records; the desktop has no page and sends nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::media {
class MediaLibrary;
}

namespace spectrail {
class AlbumData;
class MusicData;
}  // namespace spectrail

namespace spectrail::app {

class LibraryReport {
public:
    // Reports once after each scan that ended since the last frame.
    void AfterFrame(platform::media::MediaLibrary& library);

    // The report's text for these songs and records (a record is matched by its song's path).
    static std::string Json(const std::vector<AlbumData>& songs,
                            const std::vector<std::shared_ptr<MusicData>>& records);

private:
    uint64_t reported_ = 0;
};

}  // namespace spectrail::app
