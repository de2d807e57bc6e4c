#include "platform/render/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/sdl/GpuDrawing.h"
#include "platform/render/sdl/TextCache.h"
#include "platform/render/sdl/WindowMode.h"
#include "platform/render/sdl/X11WindowWatch.h"
#include "platform/ui/Texture.h"

namespace platform::render {

namespace {

// The cap comes before the scaling, so 1.7 gives 255 instead of wrapping round, and 0.5 gives
// 127.5, rounded up to 128.
Uint8 Byte(float v) {
    if (!(v > 0.0f)) return 0;  // not a number draws as nothing rather than as anything
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
}

SDL_Renderer* OpenRenderer(SDL_Window* window, const char* driver, Uint32 flags) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    // Naming a driver turns SDL's batching of draw calls off unless asked for: a frame's few
    // hundred calls then each reach the driver on their own.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    return SDL_CreateRenderer(window, -1, flags);
}

// A rectangle with its edges on whole pixels, the pixels whose centres it covers: what OpenGL
// fills for it, where the software renderer would cut each edge down to its pixel instead.
SDL_FRect Snapped(float x, float y, float w, float h) {
    const float left = std::round(x), top = std::round(y);
    return {left, top, std::round(x + w) - left, std::round(y + h) - top};
}

// The biggest screen (and so full-screen window) SDL's software renderer draws the game on
// within a frame with room to spare.
constexpr int SOFTWARE_SCREEN_PIXELS = 1366 * 768;

bool ScreenFitsSoftware(SDL_Window* window) {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return mode.w * mode.h <= SOFTWARE_SCREEN_PIXELS && w * h <= SOFTWARE_SCREEN_PIXELS;
}

// Labels are set in their font at their size on the reference screen (or, in the scene, at a
// fixed size) and scaled when drawn, so a pulsing or flying label keeps its texture.
int SetSize(const ui::Text& text, float pixelsPerPoint, bool world) {
    // A font size of 20 gives 30 in the scene whatever the window, and 25 in the interface at 1.25
    // pixels per point.
    return static_cast<int>(std::lround(world ? text.FontSize() * 1.5f : text.FontSize() * pixelsPerPoint));
}

// The icon is a nicety: a missing or broken file costs one log line, never the window.
void SetIcon(SDL_Window* window, const std::string& path) {
    if (path.empty()) return;
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (!icon) {
        Log::Write("Window icon " + path + " could not be read: " + IMG_GetError());
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::Create(const RenderOptions& options, std::string& why) {
    // A click on the close button then comes only as the window's close event, and SDL's own
    // quit event means a stop signal or the system asking: the one a dialog may answer, the
    // other not.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        why = std::string("no window, ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SetIcon(window, options.iconPath);
    // A card's OpenGL draws the scene far faster than SDL's own software renderer. Where the
    // display offers no card, OpenGL would be Mesa's CPU rasteriser: it shows a 1280x720 game
    // frame in about 3.5 ms against the software renderer's 8.7 ms, but holds about 100 MB more
    // (its shader compiler, its contexts, the labels' textures again). So on a screen small
    // enough for the software renderer to keep up even in full screen, it draws straight into
    // the window (SDL would otherwise show its picture through OpenGL); at 1920x1080 it would
    // need the whole 16.7 ms of a frame. SDL_RENDER_DRIVER still picks either. The software one
    // is also there for when OpenGL cannot open.
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    // SDL's 2D drawing never tests depth: no depth or stencil buffer beside OpenGL's window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    if (GpuDrawing::Possible(window) || !ScreenFitsSoftware(window)) {
        renderer = OpenRenderer(window, "opengl", SDL_RENDERER_ACCELERATED | vsync);
    } else {
        Log::Write("The display offers no graphics card: drawing with SDL's software renderer");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!renderer) renderer = OpenRenderer(window, "software", SDL_RENDERER_SOFTWARE | vsync);
    if (!renderer) renderer = OpenRenderer(window, "software", SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        why = std::string("no renderer, ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    std::unique_ptr<SdlRenderer> out(new SdlRenderer(window, renderer));
    out->fullscreen_ = options.fullscreen;
    return out;
}

SdlRenderer::SdlRenderer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window),
      renderer_(renderer),
      text_(std::make_unique<TextCache>(renderer)),
      watch_(std::make_unique<X11WindowWatch>(window)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        name_ = info.name;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    } else {
        name_ = "sdl";
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Log::Write("Drawing with SDL's " + name_ + " renderer");
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, texture] : pictures_) SDL_DestroyTexture(texture);
    text_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    watch_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlRenderer::WindowGone() const { return watch_->Gone(); }

glm::vec2 SdlRenderer::DrawableSize() const {
    int w = 0, h = 0;
    // In pixels, not window units; both stay 0 if the call fails.
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::SetFullscreen(bool fullscreen) {
    std::string error;
    if (WindowMode::SetFullscreen(window_, fullscreen, error)) {
        fullscreen_ = fullscreen;
    } else {
        Log::Write("Fullscreen could not be switched: " + error);
    }
}

// Splits the vertices into a position array and a colour array, two floats and four bytes per
// vertex. There is no depth test here: later triangles cover earlier ones, so the order of the
// list decides what is in front.
void SdlRenderer::DrawTriangles(const DrawList& list) {
    const size_t n = list.triangles.size();
    if (n == 0) return;
    xy_.resize(n * 2);
    rgba_.resize(n);
    SDL_Color* colors = reinterpret_cast<SDL_Color*>(rgba_.data());
    for (size_t i = 0; i < n; ++i) {
        const Vertex& v = list.triangles[i];
        xy_[2 * i] = v.position.x;
        xy_[2 * i + 1] = v.position.y;
        colors[i] = SDL_Color{Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)};
    }
    // Without an index array SDL takes each three vertices in a row as one triangle; the strides
    // tell it how many bytes lie between neighbours.
    SDL_RenderGeometryRaw(renderer_, nullptr, xy_.data(), 2 * sizeof(float), colors, sizeof(SDL_Color), nullptr, 0,
                          static_cast<int>(n), nullptr, 0, 0);
}

// Pixels are read only the first time an Id is seen, so changed pixels under the same Id would not
// show.
SDL_Texture* SdlRenderer::Upload(const ui::Texture& texture) {
    auto it = pictures_.find(texture.Id());
    if (it != pictures_.end()) return it->second;
    SDL_Texture* t = nullptr;
    // The buffer must hold four bytes per pixel, or SDL would read past its end: 64 by 32 needs
    // 8192. The factors are widened first so that the product cannot overflow an int.
    if (texture.Width() > 0 && texture.Height() > 0 &&
        texture.Rgba().size() >= static_cast<size_t>(texture.Width()) * static_cast<size_t>(texture.Height()) * 4) {
        t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                              texture.Height());
        if (t) {
            SDL_UpdateTexture(t, nullptr, texture.Rgba().data(), texture.Width() * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    }
    if (!t) Log::Write("Picture " + texture.Name() + " could not be uploaded");
    // A failure is stored too, as null, so a broken picture costs one log line and not a new
    // attempt every frame.
    pictures_[texture.Id()] = t;
    return t;
}

void SdlRenderer::DrawLabel(const render::DrawItem& item, bool world) {
    const int size = SetSize(*item.text, list_.pixelsPerPoint, world);
    const TextCache::Entry* entry = text_->Get(*item.text, size);
    if (!entry) return;
    float k = item.pixelHeight / static_cast<float>(size);
    // A caption that must stay on one line in its box is drawn smaller rather than cut.
    const float natural = static_cast<float>(entry->width) * k;
    if (item.fitPixels > 0.0f && natural > item.fitPixels) k *= item.fitPixels / natural;
    const float w = static_cast<float>(entry->width) * k, h = static_cast<float>(entry->height) * k;
    float x = item.rect.min.x;
    if (item.alignment == ui::TextAlignment::Center) x -= w * 0.5f;
    if (item.alignment == ui::TextAlignment::Right) x -= w;
    // On whole pixels: the glyphs stay as sharp as they were set, and the software renderer
    // (which cuts a position down to its pixel) puts a label where OpenGL does.
    const SDL_FRect at{std::round(x), std::round(item.rect.min.y - h * 0.5f), w, h};
    SDL_SetTextureColorMod(entry->texture, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
    SDL_SetTextureAlphaMod(entry->texture, Byte(item.color.a));
    SDL_RenderCopyF(renderer_, entry->texture, nullptr, &at);
}

void SdlRenderer::DrawItem(const render::DrawItem& item, bool world) {
    const ui::PixelRect& r = item.rect;
    switch (item.kind) {
        case DrawItem::Kind::Label:
            DrawLabel(item, world);
            return;
        case DrawItem::Kind::Rect: {
            const SDL_FRect at = Snapped(r.min.x, r.min.y, r.Size().x * item.fill, r.Size().y);
            SDL_SetRenderDrawColor(renderer_, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b),
                                   Byte(item.color.a));
            SDL_RenderFillRectF(renderer_, &at);
            return;
        }
        case DrawItem::Kind::Picture: {
            SDL_Texture* t = item.texture ? Upload(*item.texture) : nullptr;
            if (!t) return;
            const SDL_Rect src{0, 0, static_cast<int>(std::lround(item.texture->Width() * item.fill)),
                               item.texture->Height()};
            const SDL_FRect at = Snapped(r.min.x, r.min.y, r.Size().x * item.fill, r.Size().y);
            SDL_SetTextureColorMod(t, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
            SDL_SetTextureAlphaMod(t, Byte(item.color.a));
            SDL_RenderCopyF(renderer_, t, &src, &at);
            return;
        }
        case DrawItem::Kind::Ring: {
            SDL_SetRenderDrawColor(renderer_, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b),
                                   Byte(item.color.a));
            for (int i = 0; i < 3; ++i) {
                const float g = static_cast<float>(i);
                const SDL_FRect at = Snapped(r.min.x - g, r.min.y - g, r.Size().x + 2 * g, r.Size().y + 2 * g);
                SDL_RenderDrawRectF(renderer_, &at);
            }
            return;
        }
    }
}

void SdlRenderer::Draw(Engine& engine) {
    // Must come first: the clear colour, the triangles, both item lists and the label scale are
    // all read from list_.
    scene_.Build(engine, DrawableSize(), list_);
    SDL_SetRenderDrawColor(renderer_, Byte(list_.clear.r), Byte(list_.clear.g), Byte(list_.clear.b), 255);
    SDL_RenderClear(renderer_);
    DrawTriangles(list_);
    // Later draws cover earlier ones, so the interface ends up above the scene and its labels.
    for (const render::DrawItem& item : list_.world) DrawItem(item, true);
    for (const render::DrawItem& item : list_.items) DrawItem(item, false);
    text_->EndFrame();
}

void SdlRenderer::Present() { SDL_RenderPresent(renderer_); }

bool SdlRenderer::SaveScreenshot(const std::string& path) {
    const glm::vec2 size = DrawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Write("Screenshot " + path + " not written: " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace platform::render
