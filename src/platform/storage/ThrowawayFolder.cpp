// ThrowawayFolder: the folder's path is copied into a fixed buffer that the signal handler
// reads; the handler walks the tree with getdents64 and unlinkat into stack buffers, then lets
// the signal end the process as it would have without the handler (same exit status).
// Leaves out trees deeper than a few levels: a throwaway folder holds files and one level of
// subfolders.
#include "platform/storage/ThrowawayFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/storage/FileDescriptor.h"

namespace platform::storage {

namespace {

// The one armed folder. A signal handler can read nothing but static storage; the flag is set
// only once the path is complete, so a signal in between removes nothing.
char armedPath[PATH_MAX];
volatile sig_atomic_t armed = 0;

constexpr int MAX_DEPTH = 8;

// The layout of one entry as getdents64 returns it (the kernel's struct linux_dirent64).
struct KernelDirent {
    uint64_t inode;
    int64_t offset;
    unsigned short length;
    unsigned char type;
    char name[1];
};

// One batch of the folder's entries in the kernel's getdents64 layout. The browser build's C
// library reads its in-memory folders through getdents, whose entries share that layout.
long ReadEntries(int dir, char* buffer, std::size_t size) {
#if defined(__EMSCRIPTEN__)
    return ::getdents(dir, reinterpret_cast<struct dirent*>(buffer), size);
#else
    return ::syscall(SYS_getdents64, dir, buffer, size);
#endif
}

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Empties the open folder `dir`. Entries are read again from the start after each batch,
// since removing entries while reading on can skip some.
bool EmptyFolder(int dir, int depth) {
    if (depth > MAX_DEPTH) return false;
    char buffer[4096];
    for (;;) {
        if (::lseek(dir, 0, SEEK_SET) != 0) return false;
        const long n = ReadEntries(dir, buffer, sizeof buffer);
        if (n < 0) return false;
        bool removedAny = false;
        bool sawOther = false;
        for (long at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const KernelDirent*>(buffer + at);
            at += entry->length;
            if (IsDotOrDotDot(entry->name)) continue;
            sawOther = true;
            if (::unlinkat(dir, entry->name, 0) == 0) {
                removedAny = true;
                continue;
            }
            FileDescriptor sub(::openat(dir, entry->name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!sub.Valid()) return false;
            const bool emptied = EmptyFolder(sub.Get(), depth + 1);
            sub.Close();
            if (!emptied || ::unlinkat(dir, entry->name, AT_REMOVEDIR) != 0) return false;
            removedAny = true;
        }
        if (!sawOther) return true;
        if (!removedAny) return false;
    }
}

extern "C" void RemoveArmedFolderAndStop(int signal) {
    if (armed) ThrowawayFolder::RemoveTreeSignalSafe(armedPath);
    // SA_RESETHAND has put the default action back; the signal is blocked until the handler
    // returns, and then ends the process with the status the caller expects of it.
    ::raise(signal);
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_handler = RemoveArmedFolderAndStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// Held while the folder is made and its path armed, so that no stop signal falls between a
// folder that exists and a handler that knows it.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t stops;
        sigemptyset(&stops);
        sigaddset(&stops, SIGINT);
        sigaddset(&stops, SIGTERM);
        ::pthread_sigmask(SIG_BLOCK, &stops, &before_);
    }
    ~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

void DisarmSignalCleanup() {
    armed = 0;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

bool ThrowawayFolder::RemoveTreeSignalSafe(const char* path) {
    FileDescriptor dir(::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.Valid()) return false;
    const bool emptied = EmptyFolder(dir.Get(), 0);
    dir.Close();
    return emptied && ::rmdir(path) == 0;
}

ThrowawayFolder::~ThrowawayFolder() {
    if (path_.empty()) return;
    if (armed && path_ == armedPath) DisarmSignalCleanup();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

bool ThrowawayFolder::Create(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / (prefix + "XXXXXX")).string();
    if (pattern.size() >= sizeof armedPath) return false;
    const StopSignalsHeld held;
    if (!::mkdtemp(pattern.data())) return false;
    armed = 0;
    std::memcpy(armedPath, pattern.c_str(), pattern.size() + 1);
    armed = 1;
    InstallHandlers();
    path_ = pattern + "/";
    return true;
}

}  // namespace platform::storage
