#include "platform/media/CoverCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <dirent.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/storage/FileSystem.h"

namespace platform::media {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

enum class Written { Done, Failed, NotHere };

// An unnamed file in the folder, named once it is whole. Each name costs the folder's lock
// once, where a file written beside its name and renamed costs it twice and a rename on top:
// with hundreds of covers written by every reader thread at once, the lock is the cost. A name
// taken meanwhile by another thread (or scan) holds the same bytes, since names are hashes.
// NotHere where the file system or a missing /proc cannot do it.
Written WriteUnnamed(const std::string& folder, const std::string& path, std::string_view bytes, std::string& error) {
#ifdef O_TMPFILE
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) return Written::NotHere;
    if (!WriteAll(fd, bytes)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::close(fd);
        return Written::Failed;
    }
    // This thread's own descriptor: a reader thread of the scanner has a table of its own,
    // which /proc/self (the process's first thread) does not show.
    const std::string self = "/proc/thread-self/fd/" + std::to_string(fd);
    const bool linked =
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 || errno == EEXIST;
    const int linkError = errno;
    ::close(fd);
    if (linked) return Written::Done;
    if (linkError == ENOENT) return Written::NotHere;  // no /proc: the folder itself is there
    error = "cannot write " + path + ": " + std::strerror(linkError);
    return Written::Failed;
#else
    (void)folder, (void)path, (void)bytes, (void)error;
    return Written::NotHere;
#endif
}

// Written beside its final name and renamed, so a reader never sees half a cover. No fsync:
// the cache is rebuilt by the next scan, and hundreds of covers must not wait for the disk.
bool WriteBesideAndRename(const std::string& path, std::string_view bytes, std::string& error) {
    static std::atomic<unsigned> counter{0};
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    const bool whole = WriteAll(fd, bytes);
    const bool ok = ::close(fd) == 0 && whole && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace

CoverCache::CoverCache(std::string folder) : folder_(std::move(folder)) {
    if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

// One listing of the folder in place of a look-up per cover, which would queue on the folder's
// lock behind the other threads' writes.
void CoverCache::ListFolder() {
    DIR* dir = ::opendir(folder_.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.') written_.insert(folder_ + entry->d_name);
    }
    ::closedir(dir);
}

uint64_t CoverCache::Hash(std::string_view bytes) {
    constexpr uint64_t PRIME = 1099511628211ull;
    uint64_t h = 14695981039346656037ull ^ bytes.size();
    size_t i = 0;
    // Eight bytes a step: byte by byte, the chain of multiplications was most of a cover's cost.
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * PRIME;
        h ^= h >> 29;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * PRIME;
    // The last bytes' change reaches every bit of the name.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

std::string CoverCache::Extension(std::string_view bytes) {
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF) {
        return ".jpg";
    }
    if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return ".png";
    return {};
}

std::string CoverCache::Store(std::string_view bytes, std::string& error) {
    const std::string extension = Extension(bytes);
    if (extension.empty()) {
        error = "the cover is neither JPEG nor PNG";
        return {};
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Hash(bytes)));
    const std::string path = folder_ + name + extension;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!folderReady_) {
            folderReady_ = storage::FileSystem::CreateDirectories(folder_);
            if (folderReady_) ListFolder();
        }
        if (written_.count(path)) return path;
    }
    // Two threads may write the same new cover at once; either way a whole file keeps the name.
    const Written written = WriteUnnamed(folder_, path, bytes, error);
    if (written == Written::Failed || (written == Written::NotHere && !WriteBesideAndRename(path, bytes, error))) {
        return {};
    }
    std::lock_guard<std::mutex> lock(mutex_);
    written_.insert(path);
    return path;
}

}  // namespace platform::media
