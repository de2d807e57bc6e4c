// BandsCommand: `spectrail bands FILE [--beat-delay S] [--pre-render S]`. Runs the analyser
// headless over a whole song with the note generator's defaults and prints one JSON line per
// analysis step: when it ran, where both copies of the song were, and the 64 bands.
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class BandsCommand {
public:
    // Returns the process exit code: 0, or 1 for a bad file, 2 for bad words.
    static int Run(const std::vector<std::string>& args);
    // The command's usage text, the one place its options are listed.
    static std::string Usage();
};

}  // namespace spectrail::app
