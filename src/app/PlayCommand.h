// PlayCommand: `spectrail play FILE [--difficulty NAME] [--autoplay perfect|idle|random] [--seed N]
// [--combo] [--json] [--stats] [--screenshot SECONDS:PATH]... [--window WxH] [--fullscreen]
// [--pause AT:SECONDS] [--data DIR]`: the game scene on one song in a window, in real time, with
// the sound card. With an autoplay it exits when the result panel has been shown; without one
// it waits for the player (who leaves by closing the window).
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class PlayCommand {
public:
    static int Run(const std::vector<std::string>& args);
};

}  // namespace spectrail::app
