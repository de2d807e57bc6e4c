// Opening a renderer never fails: no window asked for, or no display, gives the null one;
// SDL's dummy video driver gives a real SDL renderer whose screenshot shows the scene.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Look.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneDraw.h"
#include "support/EngineFixture.h"

using namespace platform;
using namespace platform::render;

namespace {

using RendererTest = spectrail::testing::EngineFixture;

TEST_F(RendererTest, NoWindowAskedForIsTheNullRenderer) {
    auto r = Renderer::Open(RenderOptions{});
    EXPECT_STREQ(r->Name(), "null");
    // Even without a window there is a size to lay the scene out in, so callers need no special
    // case.
    EXPECT_EQ(r->DrawableSize(), glm::vec2(1280.0f, 720.0f));
    r->Draw(engine);
    // Reports failure and leaves no file behind, after a Draw that had nothing to draw on.
    EXPECT_FALSE(r->SaveScreenshot("/tmp/never.png"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never.png"));
}

TEST_F(RendererTest, NoDisplayFallsBackToTheNullRendererWithOneLine) {
    // SDL reads the variable when its video part starts, inside Open. It is removed right
    // afterwards so that later tests in this process are not affected.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    RenderOptions options;
    options.window = true;
    auto r = Renderer::Open(options);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_STREQ(r->Name(), "null");
    int lines = 0;
    // rfind with position 0 can match only at the start of the line, which makes it a "starts
    // with" test.
    for (const std::string& line : Log::Lines()) lines += line.rfind("No display", 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

TEST_F(RendererTest, TheDummyDriversWindowDrawsTheSceneIntoItsScreenshot) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RenderOptions options;
    options.window = true;
    options.width = 320;
    options.height = 180;
    auto r = Renderer::Open(options);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_STRNE(r->Name(), "null");
    Object& eye = engine.CreateObject("camera");
    eye.GetTransform().localPosition = {0.0f, 2.0f, -4.0f};
    auto& camera = eye.AddComponent<Camera>();
    camera.target = {0.0f, 0.0f, 4.0f};
    camera.background = {0.0f, 0.0f, 0.0f, 1.0f};
    Object& box = engine.CreateObject("box");
    box.GetTransform().localPosition = {0.0f, 0.0f, 4.0f};
    Look& look = box.AddComponent<Look>();
    look.color = {1.0f, 0.0f, 0.0f, 1.0f};
    // Without lighting the box keeps its pure red, so fixed limits on the pixel's channels will
    // do.
    look.lit = false;
    look.size = glm::vec3(2.0f);
    r->Draw(engine);
    const std::string path = (std::filesystem::temp_directory_path() / "spectrail-render-test.png").string();
    // Taken before Present, because SDL does not promise that the drawn picture survives
    // presenting.
    ASSERT_TRUE(r->SaveScreenshot(path));
    r->Present();
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    // Converted so that the bytes lie in the order R, G, B, A on any machine, whatever format the
    // PNG was loaded in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // A second SceneDraw, built for the same size, works out where the box's centre falls, so the
    // test needs no pixel position of its own.
    SceneDraw where;
    DrawList list;
    where.Build(engine, r->DrawableSize(), list);
    glm::vec2 centre, corner;
    float d;
    ASSERT_TRUE(where.Project({0.0f, 0.0f, 4.0f}, centre, d));
    auto pixel = [&](glm::vec2 p) {
        // Rows are stepped by pitch, in bytes, since a surface may pad its rows beyond width * 4.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<int>(p.y) * rgba->pitch;
        return row + static_cast<int>(p.x) * 4;
    };
    const Uint8* mid = pixel(centre);
    EXPECT_GT(mid[0], 200);  // the red box where the camera sees it
    EXPECT_LT(mid[1], 40);
    corner = {2.0f, 2.0f};
    EXPECT_LT(pixel(corner)[0], 40);  // the background around it
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
}

}  // namespace
