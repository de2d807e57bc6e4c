// FileSystem: std::filesystem with error codes for the queries, POSIX calls through FileCalls
// where data changes or durability matters (fsync of the file and of its folder around the rename).
// Leaves out locking: one writer per folder is assumed, which FolderLock provides between copies.
#include "platform/storage/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/storage/FileCalls.h"
#include "platform/storage/FileDescriptor.h"
#include "platform/storage/Persistence.h"

namespace fs = std::filesystem;

namespace platform::storage {

namespace {

// A short fixed name, so that a long target name cannot push it past the name limit; a dot
// file with no extension, so that folder scans never mistake a leftover for real data.
const char* const TEMPORARY_PREFIX = ".tmp-";
constexpr size_t TEMPORARY_NAME_LENGTH = 11;  // ".tmp-" and mkstemp's six characters

FileCalls& Calls() { return FileCalls::Current(); }

// Descriptors that FileSystem opens are closed through the seam too, so that a test sees every
// close and can fail the one of a save's temporary.
int CloseThroughCalls(int fd) { return Calls().Close(fd); }
FileDescriptor Held(int fd) { return FileDescriptor(fd, &CloseThroughCalls); }

void SetError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::strerror(err);
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Calls().Write(fd, text.data() + done, text.size() - done);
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

// mkstemp makes owner-only files; a replaced file keeps its old permissions instead, but never
// ones that would lock its owner out of the new file (a record once set to mode 000 by hand).
mode_t ModeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return (st.st_mode & 07777) | S_IRUSR | S_IWUSR;
    return 0644;
}

// The rename only survives a power loss once the folder entry itself is on disk.
bool SyncFolder(const std::string& dir) {
    // Every save ends here: where the host keeps files elsewhere (the browser's IndexedDB), now.
    Persistence::Saved();
    const FileDescriptor folder = Held(Calls().Open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    return folder.Valid() && Calls().Sync(folder.Get()) == 0;
}

// Fills the temporary file completely and gets it onto the disk. Returns the failed step or null.
const char* FillTemporary(int fd, const std::string& text, const std::string& finalPath) {
    if (Calls().ChangeMode(fd, ModeFor(finalPath)) != 0) return "cannot set permissions";
    if (!WriteAll(fd, text)) return "cannot write";
    if (Calls().Sync(fd) != 0) return "cannot flush";
    return nullptr;
}

bool IsLeftoverTemporary(const std::string& name) {
    return name.size() == TEMPORARY_NAME_LENGTH && name.rfind(TEMPORARY_PREFIX, 0) == 0;
}

// Fails the read with `err` in errno, `out` empty and the reason in `error`.
bool FailRead(std::string& out, std::string* error, const std::string& what, int err) {
    out.clear();
    SetError(error, what, err);
    errno = err;
    return false;
}

bool FailTooLarge(std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    if (error) *error = "larger than " + std::to_string(maxBytes) + " bytes";
    errno = EFBIG;
    return false;
}

// What stands at a name in place of a file, in the words of a log line.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

// Fails the read of something that is not a regular file: EISDIR for a folder, else EINVAL.
bool FailNotRegular(std::string& out, std::string* error, mode_t mode) {
    out.clear();
    if (error) *error = std::string(KindOf(mode)) + ", not a regular file";
    errno = S_ISDIR(mode) ? EISDIR : EINVAL;
    return false;
}

}  // namespace

bool FileSystem::Exists(const std::string& path) {
    // A plain stat: the song list asks this of every song's file when it opens.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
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
    // readdir itself: the entry's type comes with its name, so only links (and file systems that
    // do not tell) cost a stat. The song list lists a folder of thousands of records.
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) return files;
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = prefix;
        path.append(name);
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
        if (regular) files.push_back(std::move(path));
    }
    ::closedir(folder);
    return files;
}

bool FileSystem::ReadText(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    // Looked at before it is opened: opening a FIFO waits for a writer, and opening a device can
    // do things (a terminal, a tape). The open itself never waits, and what it opened is looked
    // at again, in case the name changed in between.
    struct stat st {};
    if (Calls().Stat(path.c_str(), &st) != 0) return FailRead(out, error, "cannot open", errno);
    if (!S_ISREG(st.st_mode)) return FailNotRegular(out, error, st.st_mode);
    return ReadListedFile(path, out, error, maxBytes);
}

bool FileSystem::ReadListedFile(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    const FileDescriptor file = Held(Calls().Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0));
    if (!file.Valid()) return FailRead(out, error, "cannot open", errno);
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0) return FailRead(out, error, "cannot open", errno);
    if (!S_ISREG(st.st_mode)) return FailNotRegular(out, error, st.st_mode);
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        return FailTooLarge(out, error, maxBytes);
    }
    // Read straight into the text, one byte more than the file holds: a read that comes back
    // short is the end of a regular file, so a small file of the size it had costs one read.
    constexpr size_t CHUNK = 1 << 20;
    out.reserve(static_cast<size_t>(st.st_size));
    size_t asked = std::min(static_cast<size_t>(st.st_size) + 1, CHUNK);
    for (;;) {
        const size_t done = out.size();
        out.resize(done + asked);
        const ssize_t n = Calls().Read(file.Get(), out.data() + done, asked);
        if (n < 0) {
            out.resize(done);
            if (errno == EINTR) continue;
            return FailRead(out, error, "cannot read", errno);
        }
        out.resize(done + static_cast<size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (out.size() > maxBytes) {
            return FailTooLarge(out, error, maxBytes);
        }
        if (n == 0 || static_cast<size_t>(n) < asked) break;
        asked = CHUNK;
    }
    return true;
}

bool FileSystem::WriteTextAtomic(const std::string& path, const std::string& text, std::string* error) {
    const std::string dir = FolderOf(path);
    std::string temp = dir + "/" + TEMPORARY_PREFIX + "XXXXXX";
    // mkstemp creates with O_EXCL, which never follows a link that stands at the name.
    FileDescriptor file = Held(Calls().MakeTemporary(temp.data()));
    if (!file.Valid()) {
        SetError(error, "cannot create a temporary file in " + dir, errno);
        return false;
    }
    const char* failed = FillTemporary(file.Get(), text, path);
    int err = errno;
    if (file.Close() != 0 && !failed) {
        failed = "cannot close";
        err = errno;
    }
    if (!failed && Calls().Rename(temp.c_str(), path.c_str()) != 0) {
        failed = "cannot replace the file";
        err = errno;
    }
    if (failed) {
        Calls().Unlink(temp.c_str());
        SetError(error, failed, err);
        return false;
    }
    // The new text is already what every reader sees; only its survival of a power loss is in
    // doubt, so this is worth a line but not a failed save.
    if (!SyncFolder(dir)) Log::Write("Could not flush the folder " + dir + " after writing " + path);
    return true;
}

bool FileSystem::MoveToFreeName(const std::string& from, const std::string& to, std::string* error) {
    if (Exists(to)) {
        SetError(error, "cannot move to " + to, EEXIST);
        return false;
    }
    if (Calls().Rename(from.c_str(), to.c_str()) != 0) {
        SetError(error, "cannot move to " + to, errno);
        return false;
    }
    if (!SyncFolder(FolderOf(to))) Log::Write("Could not flush the folder after moving " + from);
    return true;
}

int FileSystem::RemoveLeftoverTemporaries(const std::string& dir) {
    std::vector<std::string> files = ListFiles(dir);
    return RemoveLeftoverTemporaries(files);
}

int FileSystem::RemoveLeftoverTemporaries(std::vector<std::string>& files) {
    int removed = 0;
    std::erase_if(files, [&removed](const std::string& file) {
        if (!IsLeftoverTemporary(FileName(file))) return false;
        if (Calls().Unlink(file.c_str()) == 0) ++removed;
        return true;
    });
    return removed;
}

size_t FileSystem::ParallelReaders() {
#ifdef __EMSCRIPTEN__
    return 1;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores, 1, 4);
#endif
}

bool FileSystem::Remove(const std::string& path) { return Calls().Unlink(path.c_str()) == 0; }

std::string FileSystem::FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileSystem::Extension(const std::string& path) { return fs::path(FileName(path)).extension().string(); }

}  // namespace platform::storage
