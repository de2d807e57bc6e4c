// Renderer: puts the engine's scene on a screen once per frame: the window with its 3D track
// and its interface, screenshots of it, fullscreen. Two backends: SDL (a window with SDL's
// renderer: OpenGL, or software where no graphics card draws and the screen is small) and null
// (no window: draws nothing, costs nothing; every headless run and test). Open picks one and
// never fails.
#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace platform {
class Engine;
}

namespace platform::render {

struct RenderOptions {
    bool window = false;  // false: the null renderer, whatever else is asked
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Off only for measuring: a frame shown without waiting for the display shows its cost.
    bool vsync = true;
    std::string title;
    // A picture file (PNG, JPEG or SVG) for the window's icon; empty or unreadable keeps the
    // desktop's default icon.
    std::string iconPath;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // "null", or the SDL renderer that opened ("opengl", "software", ...).
    virtual const char* Name() const = 0;
    // Draws the frame into the back buffer; Present shows it (and may wait for vsync), so
    // whoever times the frame's own work stops the clock in between.
    virtual void Draw(Engine& engine) = 0;
    virtual void Present() = 0;
    // The drawable size in pixels (more than the window's size on a high-DPI screen).
    virtual glm::vec2 DrawableSize() const = 0;
    // Writes what the last Draw drew as a PNG; false (and a log line) when it cannot.
    virtual bool SaveScreenshot(const std::string& path) = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool Fullscreen() const = 0;
    // Whether Present waits for the display; without it the host paces frames itself.
    virtual bool Vsync() const = 0;
    // True once the window was destroyed by another program: nothing is left to draw into, and
    // nobody is there to answer a dialog.
    virtual bool WindowGone() const { return false; }

    // The SDL renderer when a window is asked for and a display opens, else the null one
    // (with one log line when a window was asked for).
    static std::unique_ptr<Renderer> Open(const RenderOptions& options);
};

}  // namespace platform::render
