// TextCache: one texture per label, made again only when the label's text, its font size or
// its wrapping width changes. The lines come from TextLayout, measured in the label's fonts. A label drawn unchanged
// frame after frame costs a lookup: no allocation, no font work. Colour and opacity are applied when drawing (the
// texture is white), so a fading label is not redrawn either. Labels unseen for a few seconds give their texture back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/sdl/FontChain.h"
#include "platform/ui/Text.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform::render {

class TextCache {
public:
    struct Entry {
        std::weak_ptr<char> life;  // the label's; a new label at the same address is new
        std::string text;
        int pixelSize = 0;
        float wrapPixels = 0.0f;
        ui::TextAlignment alignment = ui::TextAlignment::Center;  // how its lines line up
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };

    explicit TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The label's texture made at `pixelSize`, its lines broken at its wrap width (points at
    // that size: pixelSize / font size pixels each); null when the text is empty or no font opened.
    const Entry* Get(const ui::Text& label, int pixelSize);
    // The width in pixels of one line of valid UTF-8 text set at `pixelSize`.
    float Measure(std::string_view utf8, int pixelSize);
    // Once per frame: counts frames and lets go of labels unused for a while.
    void EndFrame();
    // How many times a label was set in its font since the cache was made.
    int64_t RenderCount() const { return renders_; }
    FontChain& Fonts() { return fonts_; }

private:
    void Render(Entry& entry, ui::TextAlignment alignment);
    SDL_Surface* RenderRuns(const std::string& utf8, int pixelSize);
    TTF_Font* NextRun(size_t& i, int pixelSize);
    SDL_Surface* RenderLines(const std::vector<std::string>& lines, int pixelSize, int alignment);

    SDL_Renderer* renderer_;
    FontChain fonts_;
    std::unordered_map<const ui::Text*, Entry> entries_;
    std::vector<char32_t> codepoints_;
    std::string run_;
    int64_t frame_ = 0;
    int64_t renders_ = 0;
};

}  // namespace platform::render
