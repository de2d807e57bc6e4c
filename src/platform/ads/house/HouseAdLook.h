// HouseAdLook: the few interface pieces the house ads are made of (a canvas kept across
// scene loads, plain panels, labels and buttons) placed in canvas units: positions as shares
// of the window, sizes in points. Depends on the engine's objects and the ui components.
#pragma once

#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/Color.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace platform::ads {

class HouseAdLook {
public:
    // A screen canvas drawn above the scene's own (higher sort order on top), kept across loads.
    static Object& Canvas(Engine& engine, const std::string& name, int sortOrder);
    static Object& Panel(Object& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                         const ui::Color& color);
    static Object& Label(Object& parent, const std::string& name, glm::vec2 position, const std::string& text,
                         float fontSize, const ui::Color& color);
    // A panel with a centred label that runs `onClick` when it is pressed.
    static Object& Button(Object& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                          const ui::Color& color, const std::string& text, std::function<void()> onClick);

    static constexpr ui::Color kInk{0.94f, 0.96f, 1.0f, 1.0f};
    static constexpr ui::Color kStrip{0.07f, 0.10f, 0.18f, 0.96f};
    static constexpr ui::Color kAccent{0.16f, 0.78f, 0.86f, 1.0f};
    static constexpr ui::Color kBackdrop{0.03f, 0.04f, 0.09f, 0.97f};
};

}  // namespace platform::ads
