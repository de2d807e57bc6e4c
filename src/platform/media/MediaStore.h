// MediaStore: the names by which code asks the media index for songs and albums: content
// addresses of the two volumes and the column names of the two tables. Depends on nothing.
// Leaves out everything else a phone's index has (video, images, playlists, genres).
#pragma once

namespace platform::media {

struct MediaStore {
    struct Audio {
        // One row per audio file the scanner could read.
        struct Media {
            static constexpr const char* EXTERNAL_CONTENT_URI = "content://media/external/audio/media";
            static constexpr const char* INTERNAL_CONTENT_URI = "content://media/internal/audio/media";
        };
        // One row per album (title and folder) with the path of its cover image.
        struct Albums {
            static constexpr const char* EXTERNAL_CONTENT_URI = "content://media/external/audio/albums";
            static constexpr const char* INTERNAL_CONTENT_URI = "content://media/internal/audio/albums";
        };
    };

    // The player's music folders, and the songs that ship with the app.
    static constexpr const char* EXTERNAL = "external";
    static constexpr const char* INTERNAL = "internal";

    // The file of the index inside the data folder, and the folder of extracted covers.
    static constexpr const char* INDEX_FILE = "media.db";
    static constexpr const char* COVER_FOLDER = "cache/covers";
};

}  // namespace platform::media
