// AlbumLoader: the game's two questions to the media index: every music file that qualifies
// as a song (an MP3 longer than 45 seconds), and the cover image of one album. Depends on
// platform/media (the content resolver) and the log. Keeps no state; both run on the calling
// thread and read the index as the last finished scan left it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "library/AlbumData.h"

namespace spectrail {

class AlbumLoader {
public:
    // The qualifying files of the player's folders in index order, then those that ship with
    // the game. Never fails: a row whose duration is missing or not a number is skipped with
    // one "Oh no! " line; any other failure ends the query with one such line and returns
    // what was found before it.
    static std::vector<AlbumData> getAllMusic();

    // The tags (Title, Artis, Album) of every file of the index that has a title, by path.
    // A failure gives one "Oh no! " line and what was found so far.
    static std::unordered_map<std::string, AlbumData> getTags();

    // The cover image path of the album `findID`, or empty text when it has none or is not
    // known. A failure gives one "Oh no! " line and what was found so far.
    static std::string getAlbumArt(const std::string& findID);
};

}  // namespace spectrail
