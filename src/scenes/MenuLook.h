// MenuLook: the look the menu, its shell panels and the splash share: the window in points they
// are laid out on (1280 x 720 on a landscape screen, 720 wide and taller on an upright one),
// one calm night palette, and the few object builders every panel uses. Reads the engine's
// objects and ui components; knows nothing of what a panel does.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "platform/ui/Color.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace platform::ui {
class Image;
class Text;
}  // namespace platform::ui

namespace spectrail {

class MenuLook {
public:
    using Color = platform::ui::Color;

    // Positions are shares of this window, sizes points.
    static constexpr float SCREEN_WIDTH = 1280.0f;
    static constexpr float SCREEN_HEIGHT = 720.0f;

    // The window in points as a screen is built (a point is its shorter side / 720 pixels), so
    // a distance in points stays that distance on any shape. An upright window (a phone held
    // as phones are) gets its own arrangement of each screen, 720 points wide.
    struct Frame {
        float width = SCREEN_WIDTH;
        float height = SCREEN_HEIGHT;
        bool Portrait() const { return height > width; }
        // A distance in points from a parent's position, as a share of the window.
        glm::vec3 Offset(float xPoints, float yPoints) const { return {xPoints / width, yPoints / height, 0.0f}; }
        // A place in points from the window's top-left corner, as shares.
        glm::vec3 At(float xPoints, float yPoints) const { return Offset(xPoints, yPoints); }
    };
    static Frame FrameOf(platform::Engine& engine);

    // A calm night palette: the list must stay readable for long browsing, the accent marks
    // what can be pressed.
    static constexpr Color NIGHT{0.02f, 0.03f, 0.07f, 1.0f};  // behind the splash's logo
    static constexpr Color BACKGROUND{0.05f, 0.06f, 0.10f, 1.0f};
    static constexpr Color PANEL{0.10f, 0.12f, 0.19f, 1.0f};
    static constexpr Color ROW{0.13f, 0.15f, 0.23f, 1.0f};
    static constexpr Color QUIET{0.16f, 0.19f, 0.28f, 1.0f};  // a choice not taken
    static constexpr Color ACCENT{0.20f, 0.55f, 0.95f, 1.0f};
    static constexpr Color INK{0.93f, 0.96f, 1.0f, 1.0f};
    static constexpr Color DIM{0.70f, 0.74f, 0.82f, 1.0f};
    static constexpr Color SHADE{0.0f, 0.0f, 0.0f, 0.72f};  // over the menu behind a dialog

    // An object under `parent` at a position in its parent's shares.
    static platform::Object& Child(platform::Engine& engine, platform::Object& parent, const std::string& name,
                                   glm::vec3 position);
    // A filled box of a size in points.
    static platform::ui::Image& Box(platform::Object& object, glm::vec2 size, const Color& color);
    static platform::ui::Text& Label(platform::Object& object, const std::string& text, float size,
                                     const Color& color = INK);
};

}  // namespace spectrail
