// RefusedFiles in the browser: copies in the page's music folder (/data/Music) that will never be
// a row are deleted and the storage flushed; files anywhere else (the bundled songs) are left.
#include "platform/media/RefusedFiles.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/storage/Persistence.h"

namespace platform::media {

namespace {

constexpr const char* PAGE_MUSIC = "/data/Music/";

bool InPageMusic(const std::string& path) { return path.rfind(PAGE_MUSIC, 0) == 0; }

bool Delete(const std::string& path) {
    if (std::remove(path.c_str()) != 0) return false;
    storage::Persistence::Saved();
    return true;
}

}  // namespace

bool RefusedFiles::Removes() { return true; }

void RefusedFiles::Unreadable(const std::string& path) {
    if (InPageMusic(path)) Delete(path);  // the scanner's own line already said why
}

void RefusedFiles::NotAudio(const std::string& path) {
    if (InPageMusic(path) && Delete(path)) Log::Write("Not a song, removed: " + path);
}

}  // namespace platform::media
