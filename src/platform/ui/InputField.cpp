// InputField: edits of the text, kept valid UTF-8 and within the length limit. Listeners run
// from a copy of the list, since a search listener may well rebuild the screen the field is on.
#include "platform/ui/InputField.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Utf8.h"

namespace platform::ui {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` code points of valid UTF-8 text.
std::string FirstCodePoints(std::string text, std::size_t limit) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Continuation(text[i])) continue;
        if (count++ == limit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

}  // namespace

void InputField::SetText(std::string_view utf8) { Changed(RepairUtf8(utf8)); }

void InputField::Append(std::string_view utf8) {
    if (utf8.empty()) return;
    Changed(text_ + RepairUtf8(utf8));
}

void InputField::Backspace() {
    if (text_.empty()) return;
    std::size_t end = text_.size() - 1;
    while (end > 0 && Continuation(text_[end])) --end;
    Changed(text_.substr(0, end));
}

void InputField::Update() {
    if (!focused_) return;
    const Input& input = GetEngine().GetInput();
    // Replayed in order: "ab", Backspace, "c" in one frame leaves "ac".
    std::string typed;
    for (char c : input.TextEdits()) {
        if (c != Input::EDIT_BACKSPACE) {
            typed.push_back(c);
            continue;
        }
        Append(typed);
        typed.clear();
        Backspace();
    }
    Append(typed);
}

void InputField::AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void InputField::Changed(std::string text) {
    text = FirstCodePoints(std::move(text), maxLength_);
    if (text == text_) return;
    text_ = std::move(text);
    const std::vector<Listener> due = listeners_;
    const std::string shown = text_;
    for (const Listener& listener : due) listener(shown);
}

}  // namespace platform::ui
