// Color: a colour as four floats, red, green, blue and alpha, each 0 to 1 for what a screen
// shows. Plain data shared by every interface component; no colour spaces, only a straight mix.
// Depends on nothing.
#pragma once

namespace platform::ui {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Straight blend of every channel; t = 0 gives this colour, t = 1 the other.
    constexpr Color Mix(const Color& other, float t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
    }
    bool operator==(const Color&) const = default;
};

}  // namespace platform::ui
