// FileSystem: std::filesystem with error codes for the queries, POSIX calls where durability
// matters (fsync of the file and of its folder around the rename).
// Leaves out locking: one writer per file is assumed, as the app writes from its main thread.
#include "platform/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"

namespace fs = std::filesystem;

namespace platform::storage {

namespace {

void SetError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// mkstemp makes owner-only files; a replaced file keeps its old permissions instead.
mode_t ModeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    return 0644;
}

// The rename only survives a power loss once the folder entry itself is on disk.
bool SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Fills the temporary file completely and gets it onto the disk. Returns the failed step or null.
const char* FillTemporary(int fd, const std::string& text, const std::string& finalPath) {
    if (::fchmod(fd, ModeFor(finalPath)) != 0) return "cannot set permissions";
    if (!WriteAll(fd, text)) return "cannot write";
    if (::fsync(fd) != 0) return "cannot flush";
    return nullptr;
}

}  // namespace

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return IsDirectory(path);
}

std::vector<std::string> FileSystem::ListFiles(const std::string& dir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError)) files.push_back(it->path().string());
    }
    return files;
}

bool FileSystem::ReadText(const std::string& path, std::string& out, std::string* error) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot open", errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "not a regular file", EINVAL);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            SetError(error, "cannot read", errno);
            ::close(fd);
            out.clear();
            return false;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool FileSystem::WriteTextAtomic(const std::string& path, const std::string& text, std::string* error) {
    const std::string dir = FolderOf(path);
    // A short fixed name, so that a long target name cannot push it past the name limit; a dot
    // file with no extension, so that folder scans never mistake a leftover for real data.
    std::string temp = dir + "/.tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        SetError(error, "cannot create a temporary file in " + dir, errno);
        return false;
    }
    const char* failed = FillTemporary(fd, text, path);
    int err = errno;
    if (::close(fd) != 0 && !failed) {
        failed = "cannot close";
        err = errno;
    }
    if (!failed && ::rename(temp.c_str(), path.c_str()) != 0) {
        failed = "cannot replace the file";
        err = errno;
    }
    if (failed) {
        ::unlink(temp.c_str());
        SetError(error, failed, err);
        return false;
    }
    // The new text is already what every reader sees; only its survival of a power loss is in
    // doubt, so this is worth a line but not a failed save.
    if (!SyncFolder(dir)) Log::Write("Could not flush the folder " + dir + " after writing " + path);
    return true;
}

bool FileSystem::Remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::string FileSystem::FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileSystem::Extension(const std::string& path) {
    return fs::path(FileName(path)).extension().string();
}

}  // namespace platform::storage
