// MenuScene: builds the menu scene (index 1): the song list screen with its sort bar, rows
// and play box, the loading panel, and the album browser. Every value the scene sets is set
// here with the reason for it.
#pragma once

namespace platform {
class Engine;
}

namespace spectrail {

class MusicHome;

class MenuScene {
public:
    static void Build(platform::Engine& engine);
    // The song list screen of the current menu, or none outside the menu.
    static MusicHome* Home(platform::Engine& engine);
};

}  // namespace spectrail
