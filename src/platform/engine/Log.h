// Log: the debug log. One line per entry, written to stderr and, once a file is attached,
// to a log file; tests read the lines back. Depends on the standard library and POSIX open
// (the log file is never opened through a link or a FIFO).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log {
public:
    // Writes one line. Embedded line breaks are kept as they are; callers write one line.
    static void Write(std::string_view line);

    // Appends every later line to this file too (the data folder's log file).
    static bool AttachFile(const std::string& path);
    static void DetachFile();

    // Echo to stderr; the headless front end turns it off so that stdout/stderr stay clean.
    static void SetEcho(bool echo);

    // The lines written since the last Clear, for tests.
    static std::vector<std::string> Lines();
    static void Clear();
    // True when some line written since the last Clear contains `part`.
    static bool Contains(std::string_view part);
    static int Count(std::string_view part);
};

}  // namespace platform
