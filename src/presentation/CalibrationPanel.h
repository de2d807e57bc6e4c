// CalibrationPanel: the calibration screen's sequence. First a click track plays and the player
// taps (Space, or the screen) on every click; the median of tap minus click heard becomes the
// audio offset. Then a marker flashes in silence and the taps give the visual offset the same
// way. Both go into the player's settings file. Depends on core (OffsetCalibration,
// GameSettings); the labels, marker and click clip are the scene's.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/OffsetCalibration.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace spectrail {

class CalibrationPanel : public platform::Behaviour {
public:
    enum class Phase { Audio, Visual, Done };

    // Scene values.
    float leadIn = 1.5f;       // seconds before the first cue, to find the beat
    float cueInterval = 0.6f;  // seconds between cues
    int cueCount = 24;         // cues per phase: enough for 16 usable taps with a few slips
    float flashTime = 0.1f;    // how long the marker shows
    std::shared_ptr<platform::audio::AudioClip> click;
    platform::Ref<platform::ui::Text> status;
    platform::Ref<platform::ui::Image> marker;
    // Back to where the player came from (Escape, the back key, the scene's button).
    std::function<void()> onBack;

    void Start() override;
    void Update() override;

    // A tap at this real time (the on-screen control's entry point; keys and pointer presses
    // come here through Update).
    void Tap(double seconds);
    Phase CurrentPhase() const { return phase_; }
    // When the player perceives each cue of the running phase, in real time.
    const std::vector<double>& Cues() const { return cues_; }

private:
    void StartAudio();
    void StartVisual();
    void Finish();
    void ShowTaps();
    bool TappedThisFrame() const;
    void FlashMarker(double now);
    std::string Result(const char* what, const std::optional<float>& ms) const;

    Phase phase_ = Phase::Audio;
    OffsetCalibration calibration_;
    std::vector<double> cues_;
    std::shared_ptr<platform::audio::AudioSource> track_;
    std::string audioResult_;
    size_t nextFlash_ = 0;
    double flashUntil_ = -1.0;
    int shownTaps_ = -1;
};

}  // namespace spectrail
