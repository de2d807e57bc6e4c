// SimulateCommand: `spectrail simulate FILE [--difficulty NAME] [--autoplay perfect|idle|random]
// [--seed N] [--fps N] [--data DIR] [--json]`: a whole game headless, played by the autoplay,
// then the run's figures.
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class SimulateCommand {
public:
    static int Run(const std::vector<std::string>& args);
};

}  // namespace spectrail::app
