// WindowMode on the desktop: SDL's borderless desktop-sized window.
#include "platform/render/sdl/WindowMode.h"

#include <SDL2/SDL.h>

namespace platform::render {

bool WindowMode::SetFullscreen(SDL_Window* window, bool fullscreen, std::string& error) {
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace platform::render
