// X11WindowWatch: keeps the window's death from outside (another program destroying it, as
// `xdotool windowclose` does, or a window manager that kills windows instead of asking) from
// ending the process. Xlib's own error handler exits at the first error about the window that is
// gone, in the middle of a frame; this one takes errors about the watched window as the sign that
// it is gone and hands every other error to the handler that was there before.
// Depends on SDL2 and Xlib; does nothing on other video drivers or builds without Xlib.
#pragma once

struct SDL_Window;

namespace platform::render {

class X11WindowWatch {
public:
    // Watches `window` when SDL shows it through X11.
    explicit X11WindowWatch(SDL_Window* window);
    // To be destroyed after the window and before SDL's video closes: it waits for the X
    // server's answers to the window's teardown, whose errors are the watch's to swallow too.
    ~X11WindowWatch();
    X11WindowWatch(const X11WindowWatch&) = delete;
    X11WindowWatch& operator=(const X11WindowWatch&) = delete;

    // True once the X server said the window no longer exists.
    bool Gone() const;

private:
    void* display_ = nullptr;  // Xlib's Display, kept untyped so this header needs no Xlib
};

}  // namespace platform::render
