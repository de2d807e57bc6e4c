// ExitCode: what the command line's exit status means, the same for every command, so that
// scripts can tell a busy data folder from a failed save or a bad word.
// Depends on nothing; main.cpp adds OUTPUT_FAILED for every command whose output was lost.
#pragma once

namespace spectrail::app {

struct ExitCode {
    static constexpr int OK = 0;
    static constexpr int UNUSABLE = 1;     // a song that is missing or cannot be decoded, a folder that cannot be made
    static constexpr int BAD_WORDS = 2;    // a word on the command line that the command does not take
    static constexpr int NOT_SAVED = 3;    // the game ran, but its record could not be stored
    static constexpr int FOLDER_BUSY = 4;  // another copy of the game owns the data folder
    static constexpr int OUTPUT_FAILED = 5;  // standard output could not take what was printed
    static constexpr int NO_DISPLAY = 6;     // the game in a window found no display to open it on
};

}  // namespace spectrail::app
