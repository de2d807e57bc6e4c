#include "platform/engine/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

// The log is the one process-wide sink of the engine, like the console of a desktop
// program; the audio thread and decoder threads may write too, hence the mutex.
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::FILE* file = nullptr;
    bool echo = true;
};

LogState& State() {
    // Built on first use, so logging works even during static initialization.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.emplace_back(line);
    if (s.echo) {
        // The explicit length is needed because a string_view may lack a terminating null.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%.*s\n", static_cast<int>(line.size()), line.data());
        // Flushed per line so that entries survive a crash.
        std::fflush(s.file);
    }
}

bool Log::AttachFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    // Never through a link, whose target would get the lines, and never waiting on a FIFO.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) s.file = ::fdopen(fd, "a");
    if (!s.file) ::close(fd);
    return s.file != nullptr;
}

void Log::DetachFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void Log::SetEcho(bool echo) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<std::string> Log::Lines() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.lines;
}

void Log::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

bool Log::Contains(std::string_view part) { return Count(part) > 0; }

int Log::Count(std::string_view part) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int n = 0;
    // Counts matching lines, not occurrences: "aa" in "aa aa" adds one.
    for (const auto& l : s.lines) {
        if (l.find(part) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace platform
