// GpuDrawing: tells, before any OpenGL library is loaded, whether OpenGL on the window's display
// can be drawn by a graphics card at all. An X server that offers no direct rendering (Xvfb, a
// remote display, a machine without a card) leaves OpenGL to Mesa's CPU rasteriser, which loads
// a shader compiler of about 100 MB to draw what SDL's software renderer draws without it.
// Depends on SDL2 and Xlib; on other video drivers or builds without Xlib it answers yes.
#pragma once

struct SDL_Window;

namespace platform::render {

class GpuDrawing {
public:
    // False only when the window is on an X server with none of the extensions a card's OpenGL
    // draws through (DRI3, DRI2, NVIDIA's GLX).
    static bool Possible(SDL_Window* window);
};

}  // namespace platform::render
