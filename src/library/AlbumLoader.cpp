/*
 * Reads the device's media index through the content resolver and turns its rows into AlbumData
 * values, tag maps and a cover path. Each public query creates its own resolver, asks the external
 * volume before the internal one, and walks a cursor that must first be placed on its first row. A
 * null cursor is raised as an exception, while an empty one just means no rows. The result lives
 * outside the try block, so whatever was collected before an exception is still returned after the
 * log line.
 */
#include "library/AlbumLoader.h"

#include <charconv>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/RealText.h"
#include "platform/media/ContentResolver.h"
#include "platform/media/MediaStore.h"

namespace spectrail {

namespace {

using platform::media::ContentResolver;
using platform::media::Cursor;
using platform::media::MediaStore;

// Shorter songs make too short a game.
constexpr double MIN_SECONDS = 45.0;

// A null column becomes empty text, so callers that must tell null from empty read the cursor
// directly instead.
std::string Column(const Cursor& cursor, const char* name) {
    return cursor.getString(cursor.getColumnIndex(name)).value_or("");
}

// From the last dot of the file name, dot included, lower-cased: "Song.MP3" -> ".mp3".
std::string LowerExtension(const std::string& path) {
    // The folder part is cut off first so that a dot in a folder name does not count: "/a.b/song"
    // gives empty text, not ".b/song".
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot);
    for (char& c : ext) {
        // Only ASCII letters change, so the result does not depend on the locale.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ext;
}

// A decimal number with a point, whatever the player's culture writes.
bool ParseNumber(const std::string& text, double& out) {
    // Infinity would pass the minimum length test, so a value must also be finite.
    return platform::RealText::Parse(text, out) && std::isfinite(out);
}

// Appends to `out` row by row, so songs read before an exception stay in the caller's list.
void ReadVolume(const ContentResolver& activity, const char* uri, std::vector<AlbumData>& out) {
    static const std::set<std::string> extensions = {".mp3"};
    const std::vector<std::string> projection = {"album_id", "album", "_data", "artist", "duration", "title"};
    std::unique_ptr<Cursor> cursor = activity.managedQuery(uri, projection, "is_music != 0", {}, "");
    if (!cursor) throw std::runtime_error(std::string("no cursor for ") + uri);
    if (!cursor->moveToFirst()) return;
    do {
        const std::string albumId = Column(*cursor, "album_id");
        const std::string album = Column(*cursor, "album");
        const std::optional<std::string> path = cursor->getString(cursor->getColumnIndex("_data"));
        const std::string artist = Column(*cursor, "artist");
        const std::optional<std::string> duration = cursor->getString(cursor->getColumnIndex("duration"));
        // Unlike a bad duration, a missing path ends the whole query, including a volume not yet
        // read.
        if (!path || path->empty()) throw std::runtime_error("a song of the media index has no path");
        // In a do-while loop, `continue` still evaluates the condition, so the cursor moves on.
        // Testing the extension before the duration also keeps other file types out of the log.
        if (!extensions.count(LowerExtension(*path))) continue;
        double ms = 0.0;
        // One bad row must not hide the rest of a library.
        if (!duration || !ParseNumber(*duration, ms)) {
            platform::Log::Write("Oh no! The length of " + *path + " is not a number: '" + duration.value_or("") + "'");
            continue;
        }
        // The index gives milliseconds: "45000" becomes 45.0 and is dropped by the strict
        // comparison, while "45001" becomes 45.001 and is kept.
        const double seconds = ms / 1000.0;
        if (seconds > MIN_SECONDS)
            out.push_back(
                AlbumData{"", albumId, album, *path, artist, static_cast<float>(seconds), Column(*cursor, "title")});
    } while (cursor->moveToNext());
}

}  // namespace

std::vector<AlbumData> AlbumLoader::getAllMusic() {
    std::vector<AlbumData> result;
    try {
        const ContentResolver activity = ContentResolver::Current();
        ReadVolume(activity, MediaStore::Audio::Media::EXTERNAL_CONTENT_URI, result);
        ReadVolume(activity, MediaStore::Audio::Media::INTERNAL_CONTENT_URI, result);
    } catch (const std::exception& e) {
        platform::Log::Write(std::string("Oh no! ") + e.what());
    }
    return result;
}

std::unordered_map<std::string, AlbumData> AlbumLoader::getTags() {
    std::unordered_map<std::string, AlbumData> result;
    try {
        const ContentResolver activity = ContentResolver::Current();
        for (const char* uri :
             {MediaStore::Audio::Media::EXTERNAL_CONTENT_URI, MediaStore::Audio::Media::INTERNAL_CONTENT_URI}) {
            std::unique_ptr<Cursor> cursor = activity.managedQuery(uri, {"_data", "title", "artist", "album"},
                                                                   "title IS NOT NULL AND title != ?", {""}, "");
            if (!cursor) throw std::runtime_error(std::string("no cursor for ") + uri);
            // An empty volume only moves the loop on to the next one.
            if (!cursor->moveToFirst()) continue;
            do {
                const std::string path = Column(*cursor, "_data");
                // Without a path there is no key to store the tags under, so the row is skipped.
                if (path.empty()) continue;
                // A path met again reuses its entry and the later row's tags replace the earlier
                // ones. Fields not set here keep their defaults, so Duration stays 0.
                AlbumData& tags = result[path];
                tags.Song_Path = path;
                tags.Title = Column(*cursor, "title");
                tags.Artis = Column(*cursor, "artist");
                tags.Album = Column(*cursor, "album");
            } while (cursor->moveToNext());
        }
    } catch (const std::exception& e) {
        platform::Log::Write(std::string("Oh no! ") + e.what());
    }
    return result;
}

std::string AlbumLoader::getAlbumArt(const std::string& findID) {
    std::string result;
    try {
        const ContentResolver activity = ContentResolver::Current();
        for (const char* uri :
             {MediaStore::Audio::Albums::EXTERNAL_CONTENT_URI, MediaStore::Audio::Albums::INTERNAL_CONTENT_URI}) {
            // The identifier is bound to the placeholder rather than joined into the selection
            // text, so its characters cannot change the condition.
            std::unique_ptr<Cursor> cursor = activity.managedQuery(uri, {"_id", "album_art"}, "_id=?", {findID}, "");
            if (!cursor) throw std::runtime_error(std::string("no cursor for ") + uri);
            if (!cursor->moveToFirst()) continue;
            do {
                result = Column(*cursor, "album_art");
            } while (cursor->moveToNext());
        }
    } catch (const std::exception& e) {
        platform::Log::Write(std::string("Oh no! ") + e.what());
    }
    return result;
}

}  // namespace spectrail
