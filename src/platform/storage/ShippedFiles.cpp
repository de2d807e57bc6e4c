/*
 * Looks up a shipped file in an ordered list of root folders, rebuilt on each lookup from the
 * names stored at start-up; the first root holding it wins.
 */
#include "platform/storage/ShippedFiles.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform::storage {

namespace {

struct Location {
    std::string folderName;
    std::string envVar;
};

Location& AppLocation() {
    static Location location;
    return location;
}

std::vector<std::filesystem::path> Roots() {
    const Location& app = AppLocation();
    std::vector<std::filesystem::path> roots;
    if (!app.envVar.empty()) {
        // An empty variable counts as unset: an empty root would search the working directory.
        if (const char* env = std::getenv(app.envVar.c_str()); env && *env) roots.emplace_back(env);
    }
    if (char* base = app.folderName.empty() ? nullptr : SDL_GetBasePath()) {
        roots.push_back(std::filesystem::path(base) / ".." / "share" / app.folderName);
        SDL_free(base);
    }
#ifdef PLATFORM_SOURCE_ASSETS
    roots.emplace_back(PLATFORM_SOURCE_ASSETS);
#endif
    return roots;
}

}  // namespace

void ShippedFiles::Configure(std::string folderName, std::string envVar) {
    AppLocation() = Location{std::move(folderName), std::move(envVar)};
}

std::optional<std::string> ShippedFiles::Find(const std::string& relative) {
    for (const std::filesystem::path& root : Roots()) {
        std::error_code ec;
        // With base /opt/x/bin/ and folder x, help.html gives /opt/x/share/x/help.html; ".." is
        // folded as text, without asking the disk.
        const std::filesystem::path candidate = (root / relative).lexically_normal();
        // Through `ec`, a root that cannot be read is a miss, not an exception.
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace platform::storage
