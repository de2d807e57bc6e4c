// Text: a text label on the screen, as data for the renderer: UTF-8 text, font size in screen
// points, colour and alignment about the object's position. It draws nothing itself; the
// font, wrapping and shaping are the renderer's. Text3D is the same label placed in the scene.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace platform::ui {

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
public:
    // Bytes that are not UTF-8 are shown as U+FFFD, with one log line for the text.
    void SetText(std::string_view utf8);
    const std::string& GetText() const { return text_; }

    // Sizes of zero, below zero or not a number are logged and the old size is kept.
    void SetFontSize(float size);
    float FontSize() const { return fontSize_; }

    void SetColor(const Color& color) { color_ = color; }
    const Color& GetColor() const { return color_; }

    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    TextAlignment Alignment() const { return alignment_; }

    // Placed in the 3D scene (Text3D) rather than on a screen canvas.
    virtual bool InWorld() const { return false; }

private:
    std::string text_;
    float fontSize_ = 36.0f;
    Color color_ = Color::White();
    TextAlignment alignment_ = TextAlignment::Center;
};

}  // namespace platform::ui
