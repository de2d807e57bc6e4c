// DifficulityUI: the chosen difficulty shown on the button row and handed to GameSettings.
#include "shell/DifficulityUI.h"

#include "platform/engine/Log.h"
#include "shell/ButtonRow.h"

namespace spectrail {

void DifficulityUI::Awake() { btnOldColor = ButtonRow::OwnColors(btn); }

void DifficulityUI::Start() {
    gameDifficulity = GameSettings::Instance();
    if (!gameDifficulity) {
        platform::Log::Write("DifficulityUI found no GameSettings; the picker shows MEDIUM and keeps no choice");
        SetDiff(static_cast<int>(GameSettings::Diff::MEDIUM));
        return;
    }
    // The picker shows the choice made before, however many scenes ago.
    SetDiff(static_cast<int>(gameDifficulity->Difficulity));
}

void DifficulityUI::SetDiff(int index) {
    fadeButton();
    if (btn.empty()) return;
    index = ButtonRow::Clamp(index, btn);
    if (GameSettings* settings = gameDifficulity.Get()) settings->SetDiff(index);
    ButtonRow::Restore(btn, static_cast<size_t>(index), btnOldColor);
}

void DifficulityUI::fadeButton() { ButtonRow::Fade(btn, fadeBtnColor); }

}  // namespace spectrail
