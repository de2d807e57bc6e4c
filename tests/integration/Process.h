// Runs the game's command-line front end as a child process and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace spectrail::testing {

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    std::vector<std::string> OutLines() const;
    std::vector<std::string> ErrLines() const;
};

// `args` go to the spectrail binary of this build; nothing passes through a shell.
ProcessResult RunSpectrail(const std::vector<std::string>& args);

// A file that ships with the tests, or one that the install script puts on the machine.
std::string Fixture(const std::string& relative);
std::string RealSong(const std::string& name);  // empty when Debian's asc-music is not installed

}  // namespace spectrail::testing
