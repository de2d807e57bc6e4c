// SdlRenderer: the window and SDL's renderer. It asks for the OpenGL renderer with vsync and
// falls back to SDL's software renderer, which it takes first where the display offers no
// graphics card and the screen is small (see GpuDrawing). The 3D scene goes out as one
// SDL_RenderGeometry call, the interface as rectangles, pictures (uploaded once per Texture id)
// and cached labels.
// Uses SDL2, SDL2_ttf (through TextCache) and SDL2_image for PNG screenshots.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneDraw.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform::render {

class TextCache;
class X11WindowWatch;

class SdlRenderer : public Renderer {
public:
    // Null (with the reason in `why`) when no display, window or renderer opens.
    static std::unique_ptr<SdlRenderer> Create(const RenderOptions& options, std::string& why);
    ~SdlRenderer() override;

    const char* Name() const override { return name_.c_str(); }
    void Draw(Engine& engine) override;
    void Present() override;
    glm::vec2 DrawableSize() const override;
    bool SaveScreenshot(const std::string& path) override;
    void SetFullscreen(bool fullscreen) override;
    bool Fullscreen() const override { return fullscreen_; }
    bool Vsync() const override { return vsync_; }
    bool WindowGone() const override;

    TextCache& Labels() { return *text_; }
    SDL_Window* Window() const { return window_; }

private:
    SdlRenderer(SDL_Window* window, SDL_Renderer* renderer);
    void DrawTriangles(const DrawList& list);
    void DrawItem(const render::DrawItem& item, bool world);
    void DrawLabel(const render::DrawItem& item, bool world);
    SDL_Texture* Upload(const ui::Texture& texture);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::string name_;
    bool vsync_ = false;
    bool fullscreen_ = false;
    std::unique_ptr<TextCache> text_;
    // Let go between the window's teardown and SDL's video closing, whose X errors it swallows.
    std::unique_ptr<X11WindowWatch> watch_;
    SceneDraw scene_;
    DrawList list_;
    std::vector<float> xy_;
    std::vector<int> rgba_;
    std::unordered_map<uint64_t, SDL_Texture*> pictures_;
};

}  // namespace platform::render
