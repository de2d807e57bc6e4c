// Text: a text label on the screen, as data for the renderer: UTF-8 text, font size in screen
// points, colour, alignment about the object's position, and the box it must stay in (wrapped
// to a width, or shrunk to fit one). A "\n" starts a new line. It draws nothing itself; the
// font, line breaking and shaping are the renderer's. Text3D is the same label in the scene.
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

    // Each line is aligned on its own: left lines start at the position, right ones end there,
    // centred ones centre on it. A block of several lines is centred on the position's height.
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    TextAlignment Alignment() const { return alignment_; }

    // Lines wider than this many points break (at spaces, between CJK characters, or inside a
    // word that alone is wider). 0: a line breaks only at "\n". Below zero or not a number: 0.
    void SetWrapWidth(float points) { wrapWidth_ = Width(points); }
    float WrapWidth() const { return wrapWidth_; }
    // A caption that must stay whole on one line: drawn smaller when it is wider than this many
    // points. 0: never shrunk.
    void SetFitWidth(float points) { fitWidth_ = Width(points); }
    float FitWidth() const { return fitWidth_; }

    // Placed in the 3D scene (Text3D) rather than on a screen canvas.
    virtual bool InWorld() const { return false; }

private:
    static float Width(float points) { return points > 0.0f ? points : 0.0f; }

    std::string text_;
    float fontSize_ = 36.0f;
    Color color_ = Color::White();
    TextAlignment alignment_ = TextAlignment::Center;
    float wrapWidth_ = 0.0f;
    float fitWidth_ = 0.0f;
};

}  // namespace platform::ui
