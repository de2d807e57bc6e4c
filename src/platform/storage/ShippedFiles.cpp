#include "platform/storage/ShippedFiles.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform::storage {

namespace {

std::vector<std::filesystem::path> Roots() {
    std::vector<std::filesystem::path> roots;
    if (const char* env = std::getenv(ShippedFiles::ENV); env && *env) roots.emplace_back(env);
    if (char* base = SDL_GetBasePath()) {
        roots.push_back(std::filesystem::path(base) / ".." / "share" / "spectrail");
        SDL_free(base);
    }
#ifdef SPECTRAIL_SOURCE_ASSETS
    roots.emplace_back(SPECTRAIL_SOURCE_ASSETS);
#endif
    return roots;
}

}  // namespace

std::optional<std::string> ShippedFiles::Find(const std::string& relative) {
    for (const std::filesystem::path& root : Roots()) {
        std::error_code ec;
        const std::filesystem::path candidate = (root / relative).lexically_normal();
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
    return std::nullopt;
}

}  // namespace platform::storage
