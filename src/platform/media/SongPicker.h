// SongPicker: the device's own file picker for songs, where the host has one (the web page's
// <input type=file>, which copies the chosen files into the music folder and tells AddedFiles).
// Opened from the player's own press of "+ Add Songs", since a browser opens it only inside a
// gesture. The desktop has none: its player's music folder is read as it is.
#pragma once

namespace platform::media {

class SongPicker {
public:
    // Opens the picker; false where the host has none.
    static bool Open();
};

}  // namespace platform::media
