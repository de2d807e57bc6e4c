// FileSystem: the few file operations the app needs, as plain functions that never throw.
// Depends on std::filesystem and POSIX (fsync, rename). Paths are UTF-8 byte strings with '/';
// no Windows drive letters, no permissions or watching.
#pragma once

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

    // Reads the whole regular file into `out`. On failure `out` is empty and `error`, when given,
    // says why.
    static bool ReadText(const std::string& path, std::string& out, std::string* error = nullptr);
    // Replaces the file at `path` with `text` so that readers, and the file after a crash or power
    // loss, hold either the whole old text or the whole new one. On failure the old file is left
    // as it was, no temporary file remains, and `error`, when given, says why.
    static bool WriteTextAtomic(const std::string& path, const std::string& text,
                                std::string* error = nullptr);
    // Deletes one file. True when a file was there and is gone now.
    static bool Remove(const std::string& path);

    // "/a/Intro.mp3" -> "Intro.mp3"; empty for a path that ends in '/'.
    static std::string FileName(const std::string& path);
    // "/a/Intro.mp3.json" -> ".json"; empty for no extension and for dot files such as ".json".
    static std::string Extension(const std::string& path);
};

}  // namespace platform::storage
