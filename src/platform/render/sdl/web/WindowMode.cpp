// WindowMode in the browser: the page's AppPage.setFullscreen when the page has one,
// else SDL's own canvas fullscreen.
#include "platform/render/sdl/WindowMode.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

namespace platform::render {

namespace {
// clang-format off
EM_JS(int, app_page_fullscreen, (int on), {
    if (typeof AppPage !== 'undefined' && AppPage.setFullscreen) {
        AppPage.setFullscreen(on != 0);
        return 1;
    }
    return 0;
});
// clang-format on
}  // namespace

bool WindowMode::SetFullscreen(SDL_Window* window, bool fullscreen, std::string& error) {
    if (app_page_fullscreen(fullscreen ? 1 : 0)) return true;
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace platform::render
