// ThrowawayFolder: a fresh folder under the system's temporary folder for a run that must leave
// nothing behind. It is removed with everything in it when the object goes, and also when the
// process is stopped by SIGINT or SIGTERM. Depends on POSIX (mkdtemp, sigaction, *at calls).
// Leaves out SIGKILL and power loss, which no program can catch: the system's temp clean-up
// takes those.
#pragma once

#include <string>

namespace platform::storage {

class ThrowawayFolder {
public:
    ThrowawayFolder() = default;
    ~ThrowawayFolder();
    ThrowawayFolder(const ThrowawayFolder&) = delete;
    ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

    // Makes "<temp>/<prefix>XXXXXX" and arms the signal clean-up for it. One folder per process
    // is armed at a time; a later Create takes the clean-up over. False when no folder could be
    // made.
    bool Create(const std::string& prefix);
    // With a trailing '/'; empty before Create.
    const std::string& Path() const { return path_; }

    // Removes the folder tree using only async-signal-safe calls (no allocation, no locks), so a
    // signal handler may call it. Public for the test that checks it on a real tree.
    static bool RemoveTreeSignalSafe(const char* path);

private:
    std::string path_;
};

}  // namespace platform::storage
