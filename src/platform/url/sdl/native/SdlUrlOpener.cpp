#include "platform/url/sdl/SdlUrlOpener.h"

#include <SDL.h>

namespace platform::url {

bool SdlUrlOpener::OpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    if (error.empty()) error = "the system could not open it";
    return false;
}

}  // namespace platform::url
