#include "presentation/PauseOverlay.h"

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PauseSwitch.h"

namespace spectrail {

void PauseOverlay::Awake() {
    // The control that resumes must hear the keys while everything else is frozen.
    SetUpdatesWhilePaused(true);
}

void PauseOverlay::Start() {
    if (platform::Object* o = overlay.Get()) o->SetActive(false);
}

void PauseOverlay::TogglePause() {
    auto* pause = GetEngine().GetServices().Get<platform::PauseSwitch>();
    if (!pause) {
        if (!warned_) platform::Log::Write("No pause switch: the game cannot pause");
        warned_ = true;
        return;
    }
    // Only a running game pauses: after the song, Escape belongs to the result screen (and the ad
    // over it), and a game paused there would stay frozen into the next one.
    GameManager* game = GameManager::I();
    if (!pause->IsPaused() && !(game && game->isGameActive)) return;
    pause->SetPaused(!pause->IsPaused());
}

void PauseOverlay::Finish() {
    auto* pause = GetEngine().GetServices().Get<platform::PauseSwitch>();
    if (pause && pause->IsPaused()) pause->SetPaused(false);
    if (GameManager* game = GameManager::I(); game && !game->IsGameOVer) game->GameOver();
}

void PauseOverlay::Retry() {
    // The next game must not start frozen: the pause ends with this one.
    auto* pause = GetEngine().GetServices().Get<platform::PauseSwitch>();
    if (pause && pause->IsPaused()) pause->SetPaused(false);
    if (GameManager* game = GameManager::I()) game->RetryGame();
}

void PauseOverlay::Update() {
    const platform::Input& input = GetEngine().GetInput();
    auto* pause = GetEngine().GetServices().Get<platform::PauseSwitch>();
    const GameSettings* settings = GameSettings::Instance();
    const bool own = settings && settings->Player().Pressed(input, PlayerSettings::Action::Pause);
    if (input.GetKeyDown(platform::Key::R) && pause && pause->IsPaused()) Retry();
    else if (own || input.GetKeyDown(platform::Key::P) || input.GetKeyDown(platform::Key::Escape)) TogglePause();
    // A player who looked away finds the game waiting; coming back does not resume it by itself.
    else if (input.FocusLost() && pause && !pause->IsPaused()) TogglePause();
    const bool paused = pause && pause->IsPaused();
    if (platform::Object* o = overlay.Get(); o && o->ActiveSelf() != paused) o->SetActive(paused);
}

}  // namespace spectrail
