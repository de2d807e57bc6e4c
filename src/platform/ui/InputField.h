// InputField: a one-line text entry (a search box), as data for the renderer: the UTF-8 text,
// a placeholder shown while it is empty, whether it has the keyboard, and listeners told of
// every change. While focused and active it takes the frame's typed text and Backspace from
// platform::Input, so any language the system's text input gives can be typed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Behaviour.h"

namespace platform::ui {

class InputField : public Behaviour {
public:
    using Listener = std::function<void(const std::string& text)>;

    // Replaces the text. Bytes that are not UTF-8 become U+FFFD; text past MaxLength code points
    // is cut. Listeners run when the text changed.
    void SetText(std::string_view utf8);
    const std::string& GetText() const { return text_; }
    // Adds typed text at the end (no caret: a search box grows and shrinks at its end).
    void Append(std::string_view utf8);
    // Removes the last code point, the way a backspace does.
    void Backspace();

    void SetPlaceholder(std::string text) { placeholder_ = std::move(text); }
    const std::string& Placeholder() const { return placeholder_; }

    // Whether typed text goes here. Only one field of a screen should have it.
    void SetFocused(bool focused) { focused_ = focused; }
    bool Focused() const { return focused_; }

    void SetMaxLength(std::size_t codePoints) { maxLength_ = codePoints; }
    std::size_t MaxLength() const { return maxLength_; }

    // Called with the new text after every change; empty listeners are ignored.
    void AddListener(Listener listener);

    void Update() override;

private:
    void Changed(std::string text);

    std::string text_;
    std::string placeholder_;
    bool focused_ = false;
    std::size_t maxLength_ = 128;
    std::vector<Listener> listeners_;
};

}  // namespace platform::ui
