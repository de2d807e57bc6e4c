/*
 * Turns a label's text into a texture and keeps it until the label changes, dies or goes undrawn
 * for long. Get compares the label with its entry and calls Render on a difference; Render has
 * WrapLines break the text by Measure's widths, then RenderLines stacks what RenderRuns draws.
 * Measure and RenderRuns both split text through NextRun, so lines are measured in the same font
 * runs they are drawn in. Both also overwrite codepoints_ and run_, so neither may run inside the
 * other. EndFrame, called after a frame's labels, counts frames and drops stale entries.
 */
#include "platform/render/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>

#include "platform/render/TextLayout.h"
#include "platform/ui/Text.h"

namespace platform::render {

namespace {

// Frames a label may go unseen before its texture goes (about five seconds at 60 per second).
constexpr int64_t KEEP_FRAMES = 300;

// Labels arrive repaired (valid UTF-8), so a plain decoder is enough.
void Decode(std::string_view s, std::vector<char32_t>& out) {
    out.clear();
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        // Each further byte adds six bits: E4 B8 AD gives 0x4, 0x138, then 0x4E2D. The bound on i
        // + k stops a sequence cut short by the end of the text from reading past it.
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
}

// The inverse of Decode, appending to `out`, because SDL2_ttf is handed each run as UTF-8 again.
// U+00E9 takes the two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

// The textures belong to the renderer, so the cache must be destroyed before it; SdlRenderer's
// destructor keeps that order.
TextCache::~TextCache() {
    for (auto& [label, entry] : entries_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
}

// The run of codepoints from `i` that one font draws, into run_, with that font (none when no
// font has the first one); `i` moves past the run.
TTF_Font* TextCache::NextRun(size_t& i, int pixelSize) {
    // The first codepoint matches its own font, so a run holds at least one and the callers' loops
    // always advance, even when the font is null.
    TTF_Font* font = fonts_.FontFor(codepoints_[i], pixelSize);
    run_.clear();
    while (i < codepoints_.size() && fonts_.FontFor(codepoints_[i], pixelSize) == font) Encode(codepoints_[i++], run_);
    return font;
}

// The text in runs of one font each, set side by side on one white surface.
SDL_Surface* TextCache::RenderRuns(const std::string& utf8, int pixelSize) {
    Decode(utf8, codepoints_);
    std::vector<SDL_Surface*> parts;
    int width = 0, height = 0;
    for (size_t i = 0; i < codepoints_.size();) {
        TTF_Font* font = NextRun(i, pixelSize);
        if (!font) continue;
        SDL_Surface* part = TTF_RenderUTF8_Blended(font, run_.c_str(), SDL_Color{255, 255, 255, 255});
        if (!part) continue;
        parts.push_back(part);
        width += part->w;
        height = std::max(height, part->h);
    }
    SDL_Surface* whole = nullptr;
    if (width > 0 && height > 0) {
        // The new surface starts fully transparent, so the space around shorter parts stays clear.
        whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    int x = 0;
    for (SDL_Surface* part : parts) {
        if (whole) {
            // Without blending, the part's pixels are copied with their alpha as it is. Blending
            // white glyph edges onto the transparent surface would darken them.
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            // Runs from fonts of different heights are centred on the tallest: a part 20 high in a
            // height of 26 starts at 3.
            SDL_Rect at{x, (height - part->h) / 2, part->w, part->h};
            SDL_BlitSurface(part, nullptr, whole, &at);
        }
        // Parts are freed here even when no common surface could be made.
        x += part->w;
        SDL_FreeSurface(part);
    }
    return whole;
}

float TextCache::Measure(std::string_view utf8, int pixelSize) {
    Decode(utf8, codepoints_);
    int width = 0;
    for (size_t i = 0; i < codepoints_.size();) {
        TTF_Font* font = NextRun(i, pixelSize);
        int w = 0, h = 0;
        if (font && TTF_SizeUTF8(font, run_.c_str(), &w, &h) == 0) width += w;
    }
    return static_cast<float>(width);
}

// The lines one under the other, each aligned on its own (0 left, 1 centre, 2 right), a blank
// one as high as the font's line.
SDL_Surface* TextCache::RenderLines(const std::vector<std::string>& lines, int pixelSize, int alignment) {
    // A single line needs no stacking and keeps its own height; alignment within the texture has
    // no meaning for it.
    if (lines.size() == 1) return RenderRuns(lines[0], pixelSize);
    TTF_Font* base = fonts_.FontFor(U' ', pixelSize);
    const int lineHeight = base ? TTF_FontLineSkip(base) : pixelSize;
    std::vector<SDL_Surface*> parts;
    int width = 0, height = 0;
    for (const std::string& line : lines) {
        SDL_Surface* part = line.empty() ? nullptr : RenderRuns(line, pixelSize);
        parts.push_back(part);
        if (part) width = std::max(width, part->w);
        // The drawing loop below must advance y by these same amounts, or the lines would run past
        // the surface or leave a gap.
        height += part ? std::max(part->h, lineHeight) : lineHeight;
    }
    SDL_Surface* whole = nullptr;
    if (width > 0 && height > 0) whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    int y = 0;
    for (SDL_Surface* part : parts) {
        // Null stands for a blank line or one that could not be drawn; both still take up a line's
        // height.
        if (!part) {
            y += lineHeight;
            continue;
        }
        if (whole) {
            SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
            // Each line is placed against the widest: 120 wide in 200 starts at 0, 40 or 80.
            const int x = alignment == 0 ? 0 : alignment == 1 ? (width - part->w) / 2 : width - part->w;
            SDL_Rect at{x, y, part->w, part->h};
            SDL_BlitSurface(part, nullptr, whole, &at);
        }
        y += std::max(part->h, lineHeight);
        SDL_FreeSurface(part);
    }
    return whole;
}

void TextCache::Render(Entry& entry, ui::TextAlignment alignment) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    // Cleared first, so that each early return below leaves an entry without a texture, which Get
    // reports as null.
    entry.texture = nullptr;
    entry.width = entry.height = 0;
    ++renders_;
    const int size = entry.pixelSize;
    // The text is wrapped in full before anything is drawn, so Measure is done with the shared
    // buffers when RenderRuns needs them.
    const std::vector<std::string> lines =
        WrapLines(entry.text, entry.wrapPixels, [this, size](std::string_view s) { return Measure(s, size); });
    if (lines.empty()) return;
    const int align = alignment == ui::TextAlignment::Left ? 0 : alignment == ui::TextAlignment::Center ? 1 : 2;
    SDL_Surface* surface = RenderLines(lines, size, align);
    if (!surface) return;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.texture) SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
}

const TextCache::Entry* TextCache::Get(const ui::Text& label, int pixelSize) {
    if (label.GetText().empty() || !fonts_.Ok()) return nullptr;
    // Clamped before the wrap width is worked out, so both follow the size really set: a wrap
    // width of 300 at font size 20, set at 40, becomes 600.
    pixelSize = std::clamp(pixelSize, 4, 256);
    // The wrap width in the pixels of the size the label is set at, so a scaled label wraps alike.
    const float wrapPixels = label.WrapWidth() * static_cast<float>(pixelSize) / label.FontSize();
    Entry& entry = entries_[&label];
    // Entries are keyed by the label's address, which a new label may take over once the old one
    // is gone. Comparing the life objects tells the two apart.
    const bool sameLabel = !entry.life.expired() && entry.life.lock().get() == label.Life().Watch().lock().get();
    if (!sameLabel || entry.text != label.GetText() || entry.pixelSize != pixelSize || entry.wrapPixels != wrapPixels ||
        entry.alignment != label.Alignment()) {
        // The fields are stored before Render, which reads them from the entry. They stay stored
        // if it fails, so the same label is not rendered again each frame.
        entry.life = label.Life().Watch();
        entry.text = label.GetText();  // reuses the string's room when the text grows no longer
        entry.pixelSize = pixelSize;
        entry.wrapPixels = wrapPixels;
        entry.alignment = label.Alignment();
        Render(entry, entry.alignment);
    }
    entry.lastUsed = frame_;
    // The pointer leads into entries_, so it is for use before EndFrame, which may erase the
    // entry.
    return entry.texture ? &entry : nullptr;
}

void TextCache::EndFrame() {
    ++frame_;
    // The sweep runs every 60th frame, so a texture can outlast KEEP_FRAMES: a label last used at
    // frame 10 survives the sweep at 300 (290 frames) and goes at 360 (350 frames). An entry whose
    // label has died goes at the next sweep, however recent its use.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > KEEP_FRAMES || it->second.life.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::render
