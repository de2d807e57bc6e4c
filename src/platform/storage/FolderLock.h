// FolderLock: one process owns a folder at a time, the way desktop apps lock their profiles:
// an advisory flock on a small "lock" file inside the folder, held for the object's lifetime.
// Depends on POSIX flock. Leaves out network file systems that ignore flock, and stale-lock
// guessing: the kernel drops the lock when its owner exits, however it exits.
#pragma once

#include <chrono>
#include <string>

#include "platform/storage/FileDescriptor.h"

namespace platform::storage {

class FolderLock {
public:
    enum class Result {
        Acquired,  // this object owns the folder now
        ReadOnly,  // the folder cannot be written (a read-only disk, no permission): it may be
                   // read, and nothing saved there will stay; the lock file is held when there is one
        Busy,      // another owner held it for the whole wait
        Failed,    // the lock file could not be opened, or is a link, a FIFO or a folder
    };

    // The file inside the folder that carries the lock.
    static constexpr const char* FILE_NAME = "lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Tries to own `folder` (which must exist), retrying until `wait` has passed while another
    // owner holds it. Once acquired, the lock file holds this process's id, so that a copy turned
    // away can name its owner. The lock file is opened without following a link and without
    // waiting: a link there is refused, never written through. Releases any folder held before.
    Result Acquire(const std::string& folder, std::chrono::milliseconds wait);
    void Release();
    bool Held() const { return file_.Valid(); }

    // After Busy: the process id written by the owner, or empty when it wrote none. After Failed
    // and ReadOnly: why the lock file could not be opened or written.
    const std::string& Detail() const { return detail_; }

private:
    Result Open(const std::string& path, const std::string& folder);
    Result Wait(std::chrono::milliseconds wait);

    FileDescriptor file_;
    bool readOnly_ = false;
    std::string detail_;
};

}  // namespace platform::storage
