// ChartCommand: `spectrail chart FILE [options]` (Usage lists them): the game scene headless with no
// input, printing one JSON line per note as it spawns: its beat time on the audible copy's
// timeline (0 = the audible copy's first sample) and its lane.
#pragma once

#include <string>
#include <vector>

namespace spectrail::app {

class ChartCommand {
public:
    static int Run(const std::vector<std::string>& args);
    // The command's usage text, the one place its options are listed.
    static std::string Usage();
};

}  // namespace spectrail::app
