// PlayCommand: `spectrail play FILE [options]` (Usage lists them): the game scene on one song in
// a window, in real time, with the sound card. With an autoplay it exits when the result panel has been shown; without
// one it waits for the player (who leaves by closing the window).
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class PlayCommand {
public:
    static int Run(const std::vector<std::string>& args);
    // The command's usage text, the one place its options are listed.
    static std::string Usage();
};

}  // namespace spectrail::app
