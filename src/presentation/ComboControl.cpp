#include "presentation/ComboControl.h"

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "scoring/BoosterBar.h"

namespace spectrail {

void ComboControl::Update() {
    const platform::Input& input = GetEngine().GetInput();
    const GameSettings* settings = GameSettings::Instance();
    if (input.GetKeyDown(platform::Key::Space) ||
        (settings && settings->Player().Pressed(input, PlayerSettings::Action::Combo))) {
        Press();
    }
}

// Before the start and after the end there is nothing to spend a multiplier on.
void ComboControl::Press() {
    GameManager* game = GameManager::I();
    if (!game || !game->isGameActive) return;
    if (BoosterBar* bar = booster.Get()) bar->ActiveCombo();
}

}  // namespace spectrail
