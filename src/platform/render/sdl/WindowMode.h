// WindowMode: switching the game's window to the whole screen and back, as the host does it: the
// desktop through SDL's window; the browser through the page (AppPage.setFullscreen, the
// Fullscreen API on the page's container, so the page's own controls stay with the canvas).
// Depends on SDL's window type only.
#pragma once

#include <string>

struct SDL_Window;

namespace platform::render {

class WindowMode {
public:
    // False, with the reason in `error`, when the switch was refused.
    static bool SetFullscreen(SDL_Window* window, bool fullscreen, std::string& error);
};

}  // namespace platform::render
