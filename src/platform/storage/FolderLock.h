// FolderLock: one process owns a folder at a time, the way desktop apps lock their profiles:
// an advisory flock on a small "lock" file inside the folder, held for the object's lifetime.
// Depends on POSIX flock. Leaves out network file systems that ignore flock, and stale-lock
// guessing: the kernel drops the lock when its owner exits, however it exits.
#pragma once

#include <chrono>
#include <string>

namespace platform::storage {

class FolderLock {
public:
    enum class Result {
        Acquired,  // this object owns the folder now
        Busy,      // another owner held it for the whole wait
        Failed,    // the lock file could not be opened (no folder, no permission)
    };

    // The file inside the folder that carries the lock.
    static constexpr const char* FILE_NAME = "lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries to own `folder` (which must exist), retrying until `wait` has passed while another
    // owner holds it. Once acquired, the lock file holds this process's id, so that a copy turned
    // away can name its owner. Releases any folder held before.
    Result Acquire(const std::string& folder, std::chrono::milliseconds wait);
    void Release();
    bool Held() const { return fd_ >= 0; }

    // After Busy: the process id written by the owner, or empty when it wrote none. After Failed:
    // why the lock file could not be opened.
    const std::string& Detail() const { return detail_; }

private:
    int fd_ = -1;
    std::string detail_;
};

}  // namespace platform::storage
