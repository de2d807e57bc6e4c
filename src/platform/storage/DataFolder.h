// DataFolder: where the app keeps its persistent files. Resolved once at start-up from an
// environment variable (tests, portable installs) or the desktop's per-user data folder (SDL).
// Depends on SDL (inside the .cpp only) and FileSystem. Does not create anything below the folder
// itself; each user makes its own subfolders.
#pragma once

#include <cstdint>
#include <string>

namespace platform::storage {

class DataFolder {
public:
    // Uses $envVar when it is set and not empty, else the per-user folder for org/app.
    // Creates the folder when missing. Returns false (and logs one line) when no folder could be
    // found or made; Path() then stays as it was.
    static bool Init(const std::string& org, const std::string& app, const std::string& envVar);

    // Points the data folder at `path` (made absolute), for tests and the --data option.
    static void Set(const std::string& path);

    // The folder with a trailing '/', or empty when neither Init nor Set has succeeded.
    static const std::string& Path();

    // Grows by one at every change of Path(), so a user that caches a path built from it can tell
    // that its copy is stale.
    static uint64_t Generation();
};

}  // namespace platform::storage
