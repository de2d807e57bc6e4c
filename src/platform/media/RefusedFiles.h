// RefusedFiles: what happens to a file in the music folder that the scanner will not list. On the
// desktop nothing: the player's own folder is theirs, and the scanner's line says why. In the
// browser the music folder holds only copies the player handed to the page, so a refused copy
// is deleted (one log line), rather than taking up the page's storage for nothing.
#pragma once

#include <string>

namespace platform::media {

class RefusedFiles {
public:
    // Whether refused files are deleted here (the scanner then also reports files that are not songs).
    static bool Removes();
    // A file with an audio name that could not be read (the scanner has said why); any thread.
    static void Unreadable(const std::string& path);
    // A file whose name is not a song's at all; any thread.
    static void NotAudio(const std::string& path);
};

}  // namespace platform::media
