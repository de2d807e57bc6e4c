// Label textures: made once and reused while a label's text and size stay the same (colour
// and fading change nothing), made again when either changes, and set in a fallback font for
// characters DejaVu lacks. Runs on SDL's software renderer over a plain surface: no display.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/render/sdl/TextCache.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

using namespace platform;
using platform::render::TextCache;

namespace {

class TextCacheTest : public spectrail::testing::EngineFixture {
protected:
    TextCacheTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, 256, 128, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          cache(std::make_unique<TextCache>(renderer)) {}
    ~TextCacheTest() override {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    ui::Text& MakeLabel(const char* text) {
        auto& label = engine.CreateObject("label").AddComponent<ui::Text>();
        label.SetText(text);
        return label;
    }
    int Width(const ui::Text& label, int size = 32) {
        const TextCache::Entry* e = cache->Get(label, size);
        return e ? e->width : 0;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::unique_ptr<TextCache> cache;
};

TEST_F(TextCacheTest, AnUnchangedLabelIsSetOnce) {
    ASSERT_TRUE(cache->Fonts().Ok()) << "fonts-dejavu-core is not installed";
    ui::Text& label = MakeLabel("Score: 1,250");
    const TextCache::Entry* first = cache->Get(label, 32);
    ASSERT_NE(first, nullptr);
    for (int frame = 0; frame < 120; ++frame) {
        label.SetColor({1.0f, 1.0f, 1.0f, static_cast<float>(frame) / 120.0f});  // a fade
        label.SetText("Score: 1,250");                                           // set again, same text
        ASSERT_EQ(cache->Get(label, 32), first);
        cache->EndFrame();
    }
    EXPECT_EQ(cache->RenderCount(), 1);
}

TEST_F(TextCacheTest, ANewTextOrSizeIsSetAgain) {
    ui::Text& label = MakeLabel("12");
    const int narrow = Width(label);
    label.SetText("12,345");
    const int wide = Width(label);
    EXPECT_GT(wide, narrow);
    EXPECT_GT(Width(label, 64), wide);
    EXPECT_EQ(cache->RenderCount(), 3);
    // Two labels with the same text are still two labels.
    ui::Text& other = MakeLabel("12,345");
    EXPECT_EQ(Width(other), wide);
    EXPECT_EQ(cache->RenderCount(), 4);
}

TEST_F(TextCacheTest, CharactersDejaVuLacksComeFromAFallbackFont) {
    ui::Text& latin = MakeLabel("Song ");
    ui::Text& mixed = MakeLabel("Song 夜に駆ける");
    const int latinWidth = Width(latin);
    const int mixedWidth = Width(mixed);
    const std::vector<std::string> files = cache->Fonts().Files();
    ASSERT_FALSE(files.empty());
    EXPECT_NE(files.front().find("DejaVu"), std::string::npos);
    if (files.size() < 2) GTEST_SKIP() << "no font for CJK installed (fonts-wqy-microhei)";
    // Six wide glyphs, each about as wide as the font is high, drawn beside the Latin ones.
    EXPECT_GT(mixedWidth, latinWidth + 5 * 24);
}

// A line break is a line, not a missing-glyph box, and a wrapped label stays inside its width.
TEST_F(TextCacheTest, LinesStackAndWrapInsideTheLabelsWidth) {
    ASSERT_TRUE(cache->Fonts().Ok()) << "fonts-dejavu-core is not installed";
    ui::Text& one = MakeLabel("Audio offset: +12 ms");
    const TextCache::Entry single = *cache->Get(one, 32);
    ui::Text& two = MakeLabel("Audio offset: +12 ms\nVisual");
    const TextCache::Entry* stacked = cache->Get(two, 32);
    ASSERT_NE(stacked, nullptr);
    EXPECT_EQ(stacked->width, single.width);
    EXPECT_GE(stacked->height, 2 * single.height - 2);

    ui::Text& wrapped = MakeLabel("Tap Space or the screen on every click of the track");
    wrapped.SetFontSize(16.0f);
    wrapped.SetWrapWidth(150.0f);  // 300 pixels at 32, twice the font size in points
    const TextCache::Entry* lines = cache->Get(wrapped, 32);
    ASSERT_NE(lines, nullptr);
    EXPECT_LE(lines->width, 300);
    EXPECT_GE(lines->height, 3 * single.height - 3);
    // A new width sets it again; the same one does not.
    const int64_t renders = cache->RenderCount();
    cache->Get(wrapped, 32);
    EXPECT_EQ(cache->RenderCount(), renders);
    wrapped.SetWrapWidth(400.0f);
    EXPECT_GT(cache->Get(wrapped, 32)->width, 300);
    EXPECT_EQ(cache->RenderCount(), renders + 1);
}

TEST_F(TextCacheTest, AnEmptyLabelHasNoTexture) {
    ui::Text& label = MakeLabel("");
    EXPECT_EQ(cache->Get(label, 32), nullptr);
    EXPECT_EQ(cache->RenderCount(), 0);
}

}  // namespace
