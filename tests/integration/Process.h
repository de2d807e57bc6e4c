// Runs the game's command-line front end as a child process and captures what it prints.
#pragma once

#include <filesystem>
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
// The same with extra environment ("NAME=value"), which replaces inherited variables of that name.
ProcessResult RunSpectrail(const std::vector<std::string>& args, const std::vector<std::string>& env);

// Starts the binary without waiting for it, with `env` ("NAME=value") added to its
// environment and its output thrown away: for runs that race each other or get a signal.
struct RunningSpectrail {
    int pid = -1;
    int Wait();  // the exit code, or 128 + the signal that ended it
};
RunningSpectrail StartSpectrail(const std::vector<std::string>& args, const std::vector<std::string>& env = {});

// This process's environment with `env` ("NAME=value") put in, replacing inherited variables of
// the same name.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& env);

// A file that ships with the tests, or one that the install script puts on the machine.
std::string Fixture(const std::string& relative);
std::string RealSong(const std::string& name);  // empty when Debian's asc-music is not installed
// A whole file as text; empty when it cannot be read.
std::string Read(const std::filesystem::path& path);

}  // namespace spectrail::testing
