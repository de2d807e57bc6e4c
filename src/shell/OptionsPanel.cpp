/*
 * Changes the player's settings from the options panel and keeps its labels in step. Each change
 * follows one path: fetch the settings, store the new value, pass it to the scene's callback if
 * there is one, then Refresh the labels from what was stored. Touch play has no callback. Without
 * GameSettings, changes do nothing and the labels keep their text.
 */
#include "shell/OptionsPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameSettings.h"
#include "platform/culture/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace spectrail {

namespace {

// Looked up on each call, so no pointer to the settings is kept between presses.
PlayerSettings* Player() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? &settings->Player() : nullptr;
}

// Whole steps, so ten presses up from 0 reach exactly 100 %.
float Stepped(float volume, int steps) {
    // A volume of 0.7 is 7 steps; one press up gives 8 and so 0.8. Rounding first keeps float
    // error from building up over many presses.
    const float tenths = std::round(volume / OptionsPanel::VOLUME_STEP) + static_cast<float>(steps);
    // One press up from 1.0 gives 11 steps, or 1.1, which is held at 1.0.
    return std::clamp(tenths * OptionsPanel::VOLUME_STEP, 0.0f, 1.0f);
}

// Rounded to a whole number first, so a volume a hair under 0.7 still reads 70%.
std::string Percent(float volume) { return platform::culture::Format("{0:N0}%", std::lround(volume * 100.0f)); }

}  // namespace

void OptionsPanel::Start() {
    Hide();
    Refresh();
}

void OptionsPanel::Show() {
    if (platform::Object* p = panel.Get()) p->SetActive(true);
    Refresh();
}

void OptionsPanel::Hide() {
    if (platform::Object* p = panel.Get()) p->SetActive(false);
}

bool OptionsPanel::Shown() const {
    const platform::Object* p = panel.Get();
    return p && p->ActiveSelf();
}

void OptionsPanel::ChangeMusic(int steps) {
    PlayerSettings* player = Player();
    if (!player) return;
    player->SetMusicVolume(Stepped(player->MusicVolume(), steps));
    // Both levels are read back from the settings, because the callback takes the pair even when
    // just one has changed.
    if (applyVolumes) applyVolumes(player->MusicVolume(), player->EffectsVolume());
    Refresh();
}

void OptionsPanel::ChangeEffects(int steps) {
    PlayerSettings* player = Player();
    if (!player) return;
    player->SetEffectsVolume(Stepped(player->EffectsVolume(), steps));
    if (applyVolumes) applyVolumes(player->MusicVolume(), player->EffectsVolume());
    Refresh();
}

void OptionsPanel::ToggleFullscreen() {
    PlayerSettings* player = Player();
    if (!player) return;
    player->SetFullscreen(!player->Fullscreen());
    if (applyFullscreen) applyFullscreen(player->Fullscreen());
    Refresh();
}

void OptionsPanel::ToggleTouch() {
    PlayerSettings* player = Player();
    if (!player) return;
    player->SetTouchControls(!player->TouchControls());
    Refresh();
}

// The panel is hidden before calibration opens, and it stays up when there is no calibration to
// open.
void OptionsPanel::Calibrate() {
    if (!openCalibration) {
        platform::Log::Write("The audio offset calibration is not part of this build");
        return;
    }
    Hide();
    openCalibration();
}

// Each label is optional: one the scene did not set is passed over and the others are still
// written.
void OptionsPanel::Refresh() {
    const PlayerSettings* player = Player();
    if (!player) return;
    if (platform::ui::Text* t = musicText.Get()) t->SetText(Percent(player->MusicVolume()));
    if (platform::ui::Text* t = effectsText.Get()) t->SetText(Percent(player->EffectsVolume()));
    if (platform::ui::Text* t = fullscreenText.Get()) t->SetText(player->Fullscreen() ? "On" : "Off");
    if (platform::ui::Text* t = touchText.Get()) t->SetText(player->TouchControls() ? "On" : "Off");
}

}  // namespace spectrail
