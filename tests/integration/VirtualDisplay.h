// VirtualDisplay: a virtual X screen (Xvfb) of a test's own, with real X input sent to it by
// xdotool, and the child processes that a window test starts (the game, Xvfb, xdotool), each
// without a shell. Installed() tells whether the two X programs are there. Every test that
// drives a window uses this one file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "integration/Process.h"

namespace spectrail::testing {

struct Child {
    pid_t pid = -1;
    int Wait();  // the exit code, or 128 + the signal that ended it
    // As Wait, but -1 when it is still running after `seconds`.
    int WaitUpTo(double seconds);
    bool Running() const;
    void Stop();  // SIGTERM, then SIGKILL when it has not ended within 5 s
};

// Starts `args` (found on PATH) with `env` ("NAME=value") in its environment, replacing inherited
// variables of the same name (so a developer's own DISPLAY never gets the test's window), output
// into files.
Child Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const std::string& out = "/dev/null", const std::string& err = "/dev/null");

// Whether a program is installed in the system's own folders.
bool Installed(const char* program);

class VirtualDisplay {
public:
    static bool Installed();

    // Starts Xvfb at `width` x `height` (1280x720 unless a test asks for another shape) on a
    // display number nobody uses; Name() is empty when none started.
    explicit VirtualDisplay(int width = 1280, int height = 720);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& Name() const { return name_; }  // ":NNN"
    std::string Env() const { return "DISPLAY=" + name_; }

    // Runs xdotool with `args` on this display; true when it exited with 0.
    bool Xdotool(const std::vector<std::string>& args) const;
    // The id of the first window whose title contains `title`, waiting up to `seconds`.
    std::string WaitForWindow(const std::string& title, double seconds) const;

private:
    std::string name_;
    Child server_;
};

}  // namespace spectrail::testing
