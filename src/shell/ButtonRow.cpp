// ButtonRow: reading and painting the buttons' images of a picker's row.
#include "shell/ButtonRow.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace spectrail {

namespace {

// Null both for a button that is gone and for one without an Image, so callers need a single
// check.
platform::ui::Image* ImageOf(const platform::Ref<platform::Object>& button) {
    platform::Object* o = button.Get();
    return o ? o->GetComponent<platform::ui::Image>() : nullptr;
}

}  // namespace

std::vector<platform::ui::Color> ButtonRow::OwnColors(const Buttons& buttons) {
    // Starting from white keeps the list as long as the row, so index i means the same button in
    // both.
    std::vector<platform::ui::Color> own(buttons.size(), platform::ui::Color::White());
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (platform::ui::Image* image = ImageOf(buttons[i])) own[i] = image->GetColor();
    }
    return own;
}

int ButtonRow::Clamp(int index, const Buttons& buttons) {
    // With no buttons the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. For three buttons, 7 becomes 2 and -1 becomes 0.
    if (buttons.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(buttons.size()) - 1);
}

void ButtonRow::Fade(const Buttons& buttons, const std::vector<platform::ui::Color>& faded) {
    if (faded.empty()) return;
    // With two colours and four buttons, the indices used are 0, 1, 1, 1.
    for (size_t i = 0; i < buttons.size(); ++i) Paint(buttons, i, faded[std::min(i, faded.size() - 1)]);
}

void ButtonRow::Restore(const Buttons& buttons, size_t i, const std::vector<platform::ui::Color>& own) {
    if (i < own.size()) Paint(buttons, i, own[i]);
}

void ButtonRow::Paint(const Buttons& buttons, size_t i, const platform::ui::Color& color) {
    if (i >= buttons.size()) return;
    if (platform::ui::Image* image = ImageOf(buttons[i])) image->SetColor(color);
}

}  // namespace spectrail
