#include "platform/media/CoverCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/storage/FileSystem.h"

namespace platform::media {

namespace {

// Written beside its final name and renamed, so a reader never sees half a cover. No fsync:
// the cache is rebuilt by the next scan, and hundreds of covers must not wait for the disk.
bool WriteWhole(const std::string& path, std::string_view bytes, std::string& error) {
    static std::atomic<unsigned> counter{0};
    const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    const bool ok = ::close(fd) == 0 && done == bytes.size() && ::rename(temp.c_str(), path.c_str()) == 0;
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

uint64_t CoverCache::Hash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string CoverCache::Extension(std::string_view bytes) {
    if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
        static_cast<unsigned char>(bytes[2]) == 0xFF) {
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
        if (written_.count(path)) return path;
        if (!folderMade_) folderMade_ = storage::FileSystem::CreateDirectories(folder_);
    }
    // Two threads may write the same new cover at once; each rename leaves a whole file.
    if (!storage::FileSystem::Exists(path) && !WriteWhole(path, bytes, error)) {
        return {};
    }
    std::lock_guard<std::mutex> lock(mutex_);
    written_.insert(path);
    return path;
}

}  // namespace platform::media
