// SearchLabel: the caret and the hint, redrawn only when what they show changes.
#include "library/SearchLabel.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace spectrail {

namespace {
// A bar after the last letter: the box only grows and shrinks at its end.
constexpr const char* CARET = "|";
}  // namespace

std::string SearchLabel::Shown(const std::string& text, const std::string& placeholder, bool focused) {
    if (!text.empty()) return focused ? text + CARET : text;
    return focused ? CARET + placeholder : placeholder;
}

void SearchLabel::Update() {
    platform::ui::InputField* box = field.Get();
    platform::ui::Text* text = label.Get();
    if (!box || !text) return;
    std::string shown = Shown(box->GetText(), box->Placeholder(), box->Focused());
    if (!first_ && shown == shown_) return;
    first_ = false;
    text->SetColor(box->GetText().empty() ? hintColor : typedColor);
    text->SetText(shown);
    shown_ = std::move(shown);
}

}  // namespace spectrail
