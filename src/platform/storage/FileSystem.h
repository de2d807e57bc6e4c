// FileSystem: the few file operations the app needs, as plain functions that never throw.
// Depends on std::filesystem and POSIX (fsync, rename), the calls that change data going through
// the FileCalls seam. Paths are UTF-8 byte strings with '/'; no Windows drive letters, no
// permissions or watching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::storage {

class FileSystem {
public:
    // True for anything at `path` (file, folder, ...), following links.
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::string& path);
    // Makes the folder and any missing parents. True when the folder exists afterwards.
    static bool CreateDirectories(const std::string& path);
    // Full paths of the regular files directly in `dir`, in the order the file system lists them.
    // Empty when `dir` cannot be read.
    static std::vector<std::string> ListFiles(const std::string& dir);

    // Reads the whole regular file into `out`, refusing one larger than `maxBytes` (EFBIG). A
    // FIFO, a device or a folder at `path` is refused without waiting and without being opened
    // (links are followed). On failure `out` is empty, `error`, when given, says why ("a FIFO, not
    // a regular file"), and errno holds the cause (EACCES for no permission, ENOENT for no file,
    // EFBIG, EISDIR for a folder, EINVAL for anything else that is not a regular file).
    static bool ReadText(const std::string& path, std::string& out, std::string* error = nullptr,
                         size_t maxBytes = SIZE_MAX);
    // ReadText of a name that ListFiles has just given, which looked at it already: opened without
    // looking again (the open never waits, and what it opened is still refused when it is not a
    // regular file). For reading a whole folder of small files.
    static bool ReadListedFile(const std::string& path, std::string& out, std::string* error = nullptr,
                               size_t maxBytes = SIZE_MAX);
    // Replaces the file at `path` with `text` so that readers, and the file after a crash or power
    // loss, hold either the whole old text or the whole new one. On failure the old file is left
    // as it was, no temporary file remains, and `error`, when given, says why. A replaced file
    // keeps its permissions, except that its owner may always read and write the new one.
    static bool WriteTextAtomic(const std::string& path, const std::string& text, std::string* error = nullptr);
    // Moves a file to a name that is free (no file is replaced). True when it moved.
    static bool MoveToFreeName(const std::string& from, const std::string& to, std::string* error = nullptr);
    // Deletes the temporaries that saves into `dir` left behind when the program was stopped
    // halfway; returns how many. Only for the folder's one owner (see FolderLock): another
    // program's save in progress would lose its temporary.
    static int RemoveLeftoverTemporaries(const std::string& dir);
    // The same for a listing of one folder that ListFiles gave: the temporaries leave the list
    // too (also one that could not be deleted: it is no file of the folder's own).
    static int RemoveLeftoverTemporaries(std::vector<std::string>& files);
    // Deletes one file. True when a file was there and is gone now.
    static bool Remove(const std::string& path);

    // How many threads may read files at once to good effect: a few on the desktop, one in the
    // browser, whose file system answers on the page's thread alone.
    static size_t ParallelReaders();

    // "/a/Intro.mp3" -> "Intro.mp3"; empty for a path that ends in '/'.
    static std::string FileName(const std::string& path);
    // "/a/Intro.mp3.json" -> ".json"; empty for no extension and for dot files such as ".json".
    static std::string Extension(const std::string& path);
};

}  // namespace platform::storage
