#include "platform/render/sdl/X11WindowWatch.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <atomic>

#include "platform/engine/Log.h"

#if defined(PLATFORM_HAS_XLIB) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace platform::render {

namespace {

// Xlib keeps one error handler for the whole process and passes it no pointer of ours, so what
// it needs lives here: the one window the game has open, and what was said about it.
std::atomic<unsigned long> watchedWindow{0};
std::atomic<bool> windowGone{false};
XErrorHandler previousHandler = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
    const unsigned long watched = watchedWindow.load();
    if (watched != 0 && error->resourceid == watched) {
        // A request that named our window failed: the window is no more (drawing, showing and
        // closing it all name it). Said once; the frame loop ends the game at its next input.
        if (!windowGone.exchange(true)) Log::Write("The window was closed from outside: the game ends");
        return 0;
    }
    return previousHandler ? previousHandler(display, error) : 0;
}

}  // namespace

X11WindowWatch::X11WindowWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    windowGone = false;
    watchedWindow = info.info.x11.window;
    XErrorHandler previous = XSetErrorHandler(OnXError);
    if (previous != OnXError) previousHandler = previous;
}

X11WindowWatch::~X11WindowWatch() {
    if (!display_) return;
    XSync(static_cast<Display*>(display_), False);
    watchedWindow = 0;
}

bool X11WindowWatch::Gone() const { return windowGone.load(); }

}  // namespace platform::render

#else

namespace platform::render {

X11WindowWatch::X11WindowWatch(SDL_Window*) {}
X11WindowWatch::~X11WindowWatch() = default;
bool X11WindowWatch::Gone() const { return false; }

}  // namespace platform::render

#endif
