#include "platform/url/sdl/SdlUrlOpener.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#endif

namespace platform::url {

namespace {

// On a Linux desktop the system opens addresses with xdg-open, started in a process of its own
// whose failure never comes back: without the program on the PATH nothing opens although the
// call says it did. Elsewhere the system answers for itself.
bool SystemCanOpen(std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty()) continue;
        if (access((folder + "/xdg-open").c_str(), X_OK) == 0) return true;
    }
    error = "no xdg-open on the PATH to open a browser with";
    return false;
#else
    (void)error;
    return true;
#endif
}

}  // namespace

bool SdlUrlOpener::OpenUrl(const std::string& url, std::string& error) {
    if (!SystemCanOpen(error)) return false;
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    if (error.empty()) error = "the system could not open it";
    return false;
}

}  // namespace platform::url
