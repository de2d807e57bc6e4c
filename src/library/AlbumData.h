// AlbumData: one audio file of the device's media index, as the album browser lists it and
// the song list turns it into a record. A plain value, copied on assignment. Depends on nothing.
#pragma once

#include <string>

namespace spectrail {

class AlbumData {
public:
    std::string Album_Art;  // album-art image path; the song query leaves it empty
    std::string Album_ID;   // the index's album identifier, as text; may be empty
    std::string Album;      // album title; may be empty
    std::string Song_Path;  // absolute path of the audio file
    std::string Artis;      // artist name; may be empty
    float Duration = 0.0f;  // seconds
    std::string Title;      // the title tag; may be empty, and the file name stands in for it
};

}  // namespace spectrail
