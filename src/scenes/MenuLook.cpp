/*
 * Measures the window in points and creates the bare objects, boxes and labels that panels are
 * assembled from, handing back references for callers to adjust further.
 */
#include "scenes/MenuLook.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spectrail {

MenuLook::Frame MenuLook::FrameOf(platform::Engine& engine) {
    const glm::vec2 pixels = engine.GetInput().ScreenSize();
    const platform::ui::CanvasLayout layout(pixels);
    // Pixels become points here: a 1080 x 2400 window has 1.5 pixels per point, giving 720 x 1600,
    // which Portrait() reports as upright.
    const glm::vec2 points = layout.Screen() / layout.PixelsPerPoint();
    return {points.x, points.y};
}

platform::Object& MenuLook::Child(platform::Engine& engine, platform::Object& parent, const std::string& name,
                                  glm::vec3 position) {
    platform::Object& o = engine.CreateObject(name, &parent);
    // Shares, not points: callers holding points convert them first with Frame::Offset or
    // Frame::At.
    o.GetTransform().localPosition = position;
    return o;
}

platform::ui::Image& MenuLook::Box(platform::Object& object, glm::vec2 size, const Color& color) {
    auto& image = object.AddComponent<platform::ui::Image>();
    image.SetSize(size);
    image.SetColor(color);
    return image;
}

// Sets no width limit; callers with long text add SetFitWidth or SetWrapWidth to the result.
platform::ui::Text& MenuLook::Label(platform::Object& object, const std::string& text, float size, const Color& color) {
    auto& label = object.AddComponent<platform::ui::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetColor(color);
    return label;
}

}  // namespace spectrail
