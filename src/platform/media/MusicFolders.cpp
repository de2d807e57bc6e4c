/*
 * Works out which folders hold songs from environment variables, the desktop's folder settings and
 * the path of the running executable. Choose turns to DefaultExternal only when no folder was
 * named, and DefaultExternal hands the settings text to ParseUserDirs, which itself touches
 * neither disk nor environment. An empty string means that no folder was found. Only Bundled
 * checks that its folder exists.
 */
#include "platform/media/MusicFolders.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/storage/FileSystem.h"

namespace fs = std::filesystem;

namespace platform::media {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The size check keeps a lone "/" whole, so the root folder never becomes an empty path.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string MusicFolders::ParseUserDirs(const std::string& text, const std::string& home) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_MUSIC_DIR=";
        const size_t start = line.find_first_not_of(" \t");
        // The key must be the first thing after blanks, so a line commented out with '#' is passed
        // over.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // The file's own format: a double-quoted path, "$HOME/..." or absolute.
        if (value.size() < 2 || value.front() != '"') continue;
        const size_t close = value.find('"', 1);
        if (close == std::string::npos) continue;
        value = value.substr(1, close - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) continue;
            // With home "/home/u/", the value "$HOME/Music" becomes "/home/u" plus "/Music";
            // trimming home first avoids a double slash.
            value = WithoutTrailingSlash(home) + value.substr(5);
        }
        if (value.empty() || value.front() != '/') continue;
        found = value;  // the last entry wins, as the desktop reads it
    }
    found = WithoutTrailingSlash(found);
    // Both sides are trimmed, so "$HOME/" also counts as the home folder, and DefaultExternal then
    // falls back to its Music subfolder.
    if (!found.empty() && found == WithoutTrailingSlash(home)) return {};
    return found;
}

std::string MusicFolders::DefaultExternal() {
    const std::string home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    std::string text;
    if (!config.empty() && storage::FileSystem::ReadText(config + "/user-dirs.dirs", text)) {
        const std::string music = ParseUserDirs(text, home);
        if (!music.empty()) return music;
    }
    return home.empty() ? std::string() : WithoutTrailingSlash(home) + "/Music";
}

std::vector<std::string> MusicFolders::Choose(const std::vector<std::string>& named,
                                              const std::vector<std::string>& added) {
    std::vector<std::string> folders = named;
    if (folders.empty()) folders.push_back(DefaultExternal());
    for (const std::string& folder : added) {
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    return folders;
}

std::string MusicFolders::Bundled(const std::string& app) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = exe.parent_path();
    // For /opt/x/bin/game this tries /opt/x/bin/songs, then /opt/x/share/APP/songs. Passing `ec`
    // makes a missing candidate a plain false instead of an exception.
    for (const fs::path& candidate : {dir / "songs", dir.parent_path() / "share" / app / "songs"}) {
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
    }
    return {};
}

}  // namespace platform::media
