// SimulateCommand: `spectrail simulate FILE [options]` (Usage lists them): a whole game
// headless, played by the autoplay, then the run's figures.
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class SimulateCommand {
public:
    static int Run(const std::vector<std::string>& args);
    // The command's usage text, the one place its options are listed.
    static std::string Usage();
};

}  // namespace spectrail::app
