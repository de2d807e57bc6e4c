// FileCalls: the system calls through which FileSystem touches files, behind one seam, so that
// a test can make any single call fail (a full disk at the write, EIO at the fsync, a rename
// refused) and check what is left on disk, the way databases test their I/O.
// Depends on POSIX. Leaves out the folder queries (exists, list, create), which never change data;
// the look-up that starts every read (stat) is in.
#pragma once

#include <sys/types.h>

struct stat;

namespace platform::storage {

class FileCalls {
public:
    virtual ~FileCalls() = default;

    // Each is the POSIX call of that name, with its return value and errno.
    virtual int MakeTemporary(char* pattern);             // mkstemp: the temporary file of a save
    virtual int Stat(const char* path, struct stat* st);  // stat: what is at a name, before it is opened
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Read(int fd, void* buffer, size_t size);
    virtual ssize_t Write(int fd, const void* data, size_t size);
    virtual int ChangeMode(int fd, mode_t mode);  // fchmod
    virtual int Sync(int fd);                     // fsync, of a file or of a folder
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);
    virtual int Unlink(const char* path);

    // The calls in use: the plain system calls unless a test has put others in place.
    static FileCalls& Current();

    // While alive, FileSystem goes through `calls` instead. For tests; not thread-safe.
    class Override {
    public:
        explicit Override(FileCalls& calls);
        ~Override();
        Override(const Override&) = delete;
        Override& operator=(const Override&) = delete;

    private:
        FileCalls* before_;
    };
};

}  // namespace platform::storage
