// GameCommand: `spectrail [--data DIR] [--music DIR]... [--window WxH] [--fullscreen]`, the
// whole game in a window with the sound card: the splash when the shell has one, else the menu;
// songs picked in the menu's album browser (from the player's music folder, or the --music
// folders) play and come back to it. F12 saves a screenshot into the data folder's screenshots/
// folder. It runs until the player closes the window.
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class GameCommand {
public:
    static int Run(const std::vector<std::string>& args);
    // The command's usage text, the one place its options are listed.
    static std::string Usage();
};

}  // namespace spectrail::app
