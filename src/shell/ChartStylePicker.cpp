// ChartStylePicker: the chosen style shown on the button row and kept in the settings file.
#include "shell/ChartStylePicker.h"

#include "core/GameSettings.h"
#include "shell/ButtonRow.h"

namespace spectrail {

void ChartStylePicker::Awake() { ownColor_ = ButtonRow::OwnColors(btn); }

void ChartStylePicker::Start() {
    const GameSettings* settings = GameSettings::Instance();
    selected_ = settings ? static_cast<int>(settings->Player().Style()) : 0;
    SetStyle(selected_);
}

void ChartStylePicker::SetStyle(int index) {
    if (btn.empty()) return;
    selected_ = ButtonRow::Clamp(index, btn);
    // Saved at once: the style is the player's for every later run too.
    if (GameSettings* settings = GameSettings::Instance()) {
        if (static_cast<int>(settings->Player().Style()) != selected_) settings->Player().SetChartStyleIndex(selected_);
    }
    ButtonRow::Fade(btn, {fadeColor});
    ButtonRow::Restore(btn, static_cast<size_t>(selected_), ownColor_);
}

}  // namespace spectrail
