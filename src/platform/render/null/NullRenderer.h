// NullRenderer: no window and no drawing, for headless runs and tests. It keeps the size a
// window would have had, so layout code sees a desktop screen.
#pragma once

#include "platform/render/Renderer.h"

namespace platform::render {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(glm::vec2 size) : size_(size) {}
    const char* Name() const override { return "null"; }
    void Draw(Engine&) override {}
    void Present() override {}
    glm::vec2 DrawableSize() const override { return size_; }
    bool SaveScreenshot(const std::string& path) override;
    void SetFullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool Fullscreen() const override { return fullscreen_; }
    bool Vsync() const override { return false; }

private:
    glm::vec2 size_;
    bool fullscreen_ = false;
};

}  // namespace platform::render
