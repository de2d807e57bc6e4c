#include "shell/ChartStylePicker.h"

#include <algorithm>

#include "core/GameSettings.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"

namespace spectrail {

namespace {

platform::ui::Image* ImageOf(const platform::Ref<platform::Object>& button) {
    platform::Object* o = button.Get();
    return o ? o->GetComponent<platform::ui::Image>() : nullptr;
}

}  // namespace

void ChartStylePicker::Awake() {
    ownColor_.assign(btn.size(), platform::ui::Color::White());
    for (size_t i = 0; i < btn.size(); ++i) {
        if (platform::ui::Image* image = ImageOf(btn[i])) ownColor_[i] = image->GetColor();
    }
}

void ChartStylePicker::Start() {
    const GameSettings* settings = GameSettings::Instance();
    selected_ = settings ? static_cast<int>(settings->Player().Style()) : 0;
    SetStyle(selected_);
}

void ChartStylePicker::SetStyle(int index) {
    if (btn.empty()) return;
    selected_ = std::clamp(index, 0, static_cast<int>(btn.size()) - 1);
    // Saved at once: the style is the player's for every later run too.
    if (GameSettings* settings = GameSettings::Instance()) {
        if (static_cast<int>(settings->Player().Style()) != selected_) settings->Player().SetChartStyleIndex(selected_);
    }
    for (size_t i = 0; i < btn.size(); ++i) {
        if (platform::ui::Image* image = ImageOf(btn[i])) {
            image->SetColor(static_cast<int>(i) == selected_ ? ownColor_[i] : fadeColor);
        }
    }
}

}  // namespace spectrail
