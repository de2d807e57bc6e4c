// DataFolder: the environment override or SDL's per-user data folder, kept with a change counter.
// Depends on SDL_GetPrefPath (the only SDL call of the storage module), FileSystem and the log.
// Leaves out migration between folders: a changed folder simply starts empty.
#include "platform/storage/DataFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/storage/FileSystem.h"

namespace platform::storage {

namespace {

// The data folder belongs to the process, like its working directory.
struct FolderState {
    std::string path;
    uint64_t generation = 0;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::string WithTrailingSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// SDL creates the folder itself; an empty result means it could not.
std::string PrefPath(const std::string& org, const std::string& app) {
    char* raw = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!raw) {
        Log::Write("No user data folder: " + std::string(SDL_GetError()));
        return {};
    }
    std::string path(raw);
    SDL_free(raw);
    return path;
}

}  // namespace

bool DataFolder::Init(const std::string& org, const std::string& app, const std::string& envVar) {
    const char* fromEnv = envVar.empty() ? nullptr : std::getenv(envVar.c_str());
    if (fromEnv && *fromEnv) {
        if (!FileSystem::CreateDirectories(fromEnv)) {
            Log::Write("Cannot create the data folder " + std::string(fromEnv) + " (from " + envVar + ")");
            return false;
        }
        Set(fromEnv);
        return true;
    }
    const std::string pref = PrefPath(org, app);
    if (pref.empty()) return false;
    Set(pref);
    return true;
}

void DataFolder::Set(const std::string& path) {
    FolderState& s = State();
    if (path.empty()) {
        s.path.clear();
    } else {
        // Absolute, so that a later change of the working directory cannot move the data.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
        s.path = WithTrailingSlash(ec ? path : absolute.lexically_normal().string());
    }
    ++s.generation;
}

const std::string& DataFolder::Path() { return State().path; }

uint64_t DataFolder::Generation() { return State().generation; }

}  // namespace platform::storage
