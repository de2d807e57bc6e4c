/*
 * Asks the X server behind a window for extensions that signal direct rendering; one is enough for
 * a yes. Whatever cannot be checked also counts as yes.
 */
#include "platform/render/sdl/GpuDrawing.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <initializer_list>

#if defined(PLATFORM_HAS_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace platform::render {

bool GpuDrawing::Possible(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version to know the struct's layout, so it must be set before
    // the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(display, extension, &opcode, &event, &error)) return true;
    }
    return false;
}

}  // namespace platform::render

#else

namespace platform::render {

bool GpuDrawing::Possible(SDL_Window*) { return true; }

}  // namespace platform::render

#endif
