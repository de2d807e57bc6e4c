// OptionsPanel: the menu's options: music and effects volume in steps of a tenth, full
// screen on or off, touch play on or off, and the way into the audio offset calibration. Every change goes into the
// player's settings file at once. Depends on GameSettings (the player's settings); the panel,
// its labels and what full screen and calibration do are the scene's.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace platform {
class Object;
}

namespace spectrail {

class OptionsPanel : public platform::Behaviour {
public:
    static constexpr float VOLUME_STEP = 0.1f;

    platform::Ref<platform::Object> panel;
    platform::Ref<platform::ui::Text> musicText;
    platform::Ref<platform::ui::Text> effectsText;
    platform::Ref<platform::ui::Text> fullscreenText;
    platform::Ref<platform::ui::Text> touchText;
    // What the scene does with a change: the window's mode, the mixer's levels, the calibration.
    std::function<void(bool)> applyFullscreen;
    std::function<void(float music, float effects)> applyVolumes;
    std::function<void()> openCalibration;

    void Start() override;

    void Show();
    void Hide();
    bool Shown() const;
    void ChangeMusic(int steps);
    void ChangeEffects(int steps);
    void ToggleFullscreen();
    // The game's side controls instead of the keys, from the next song on.
    void ToggleTouch();
    void Calibrate();

private:
    void Refresh();
};

}  // namespace spectrail
