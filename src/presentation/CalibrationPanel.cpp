/*
 * Runs calibration as a state machine stepped by Update: Audio, then Visual, then Done. Both
 * measuring phases share cues_ and calibration_, which are cleared as a phase begins, so a phase's
 * result has to be read before the next one starts. Audio cues are registered up front, while
 * visual cues are registered as their flashes appear. Taps and cues use the same real-time clock,
 * so their differences are meaningful.
 */
#include "presentation/CalibrationPanel.h"

#include <cmath>
#include <cstdio>

#include "core/GameSettings.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace spectrail {

namespace {
// Null when no GameSettings exists; callers then skip storing the offset.
PlayerSettings* Player() {
    GameSettings* settings = GameSettings::Instance();
    return settings ? &settings->Player() : nullptr;
}
}  // namespace

void CalibrationPanel::Start() { StartAudio(); }

// One source plays the whole click track, so every click keeps its place on the mixer's
// sample clock; the player hears each one the device's output latency after it is mixed.
void CalibrationPanel::StartAudio() {
    phase_ = Phase::Audio;
    calibration_.Clear();
    cues_.clear();
    auto* mixer = GetEngine().GetServices().Get<platform::audio::Mixer>();
    const double now = GetEngine().GetTime().RealtimeSinceStartupDouble();
    const double latency = mixer ? mixer->OutputLatency() : 0.0;
    if (mixer && click) {
        track_ = mixer->CreateSource();
        track_->SetClip(click);
        track_->SetLoop(true);
        track_->PlayDelayed(leadIn);
    } else {
        platform::Log::Write("Calibration: no sound to play; the audio offset is left as it was");
    }
    // The looping clip restarts after its own length, so that length, not cueInterval, spaces the
    // clicks.
    const double period = click ? static_cast<double>(click->Length()) : cueInterval;
    for (int k = 0; k < cueCount; ++k) {
        // With now 10, a period of 0.6 and latency 0.05, cue 2 is 10 + 1.5 + 1.2 + 0.05 = 12.75.
        const double cue = now + leadIn + period * k + latency;
        cues_.push_back(cue);
        calibration_.AddCue(cue);
    }
    if (status) status->SetText("Tap Space or the screen on every click");
}

void CalibrationPanel::StartVisual() {
    // The track loops, so it would go on clicking through the silent phase unless stopped.
    if (track_) track_->Stop();
    phase_ = Phase::Visual;
    calibration_.Clear();
    cues_.clear();
    nextFlash_ = 0;
    const double now = GetEngine().GetTime().RealtimeSinceStartupDouble();
    // These are planned times; calibration_ gets no cue until FlashMarker shows one.
    for (int k = 0; k < cueCount; ++k) cues_.push_back(now + leadIn + cueInterval * k);
    if (status) status->SetText(audioResult_ + "\nNow tap on every flash of the marker");
}

void CalibrationPanel::Finish() {
    phase_ = Phase::Done;
    const std::optional<float> ms = calibration_.OffsetMs();
    if (ms) {
        if (PlayerSettings* p = Player()) p->SetVisualOffsetMs(*ms);
    }
    if (status) status->SetText(audioResult_ + "\n" + Result("Visual", ms) + "\nEscape to go back");
}

std::string CalibrationPanel::Result(const char* what, const std::optional<float>& ms) const {
    char line[128];
    if (ms) {
        // The sign is always printed: 12.4 reads as "+12 ms".
        std::snprintf(line, sizeof line, "%s offset: %+.0f ms (saved)", what, static_cast<double>(*ms));
    } else {
        std::snprintf(line, sizeof line, "%s offset: too few steady taps (%d of %d), kept as it was", what,
                      calibration_.UsableTaps(), OffsetCalibration::MIN_TAPS);
    }
    return line;
}

// A key or a press is seen at the frame after it happened, somewhere within the frame that
// just passed: half a frame back is the best guess of when the player tapped.
bool CalibrationPanel::TappedThisFrame() const {
    const platform::Input& input = GetEngine().GetInput();
    if (input.GetKeyDown(platform::Key::Space)) return true;
    for (const auto& e : input.PointerEvents()) {
        if (e.phase == platform::PointerPhase::Down) return true;
    }
    return false;
}

void CalibrationPanel::Tap(double seconds) {
    if (phase_ == Phase::Done) return;
    calibration_.AddTap(seconds);
}

void CalibrationPanel::FlashMarker(double now) {
    if (!marker) return;
    // The flash is shown in the first frame at or after its moment: that frame is the cue.
    if (nextFlash_ < cues_.size() && now >= cues_[nextFlash_]) {
        // A flash due at 12.000 but first drawn at 12.012 is measured from 12.012, so frame delay
        // does not count as the player's.
        calibration_.AddCue(now);
        flashUntil_ = now + flashTime;
        ++nextFlash_;
    }
    platform::ui::Color c = marker->GetColor();
    // Between flashes the marker stays faintly visible; its colour channels are kept.
    c.a = now < flashUntil_ ? 1.0f : 0.15f;
    marker->SetColor(c);
}

void CalibrationPanel::ShowTaps() {
    const int taps = calibration_.UsableTaps();
    // The label is rewritten only when the count changes, and the final results are left standing
    // once Done.
    if (taps == shownTaps_ || !status || phase_ == Phase::Done) return;
    shownTaps_ = taps;
    const char* what = phase_ == Phase::Audio ? "Tap on every click" : "Tap on every flash";
    status->SetText((phase_ == Phase::Visual ? audioResult_ + "\n" : std::string()) + what + ": " +
                    std::to_string(taps) + " taps");
}

void CalibrationPanel::Update() {
    const double now = GetEngine().GetTime().RealtimeSinceStartupDouble();
    if (GetEngine().GetInput().GetKeyDown(platform::Key::Escape)) {
        if (track_) track_->Stop();
        if (onBack) onBack();
        return;
    }
    // With a 0.016 s frame ending at 12.760, the tap counts as 12.752. Unscaled time matches the
    // real-time clock.
    if (phase_ != Phase::Done && TappedThisFrame()) Tap(now - 0.5 * GetEngine().GetTime().UnscaledDeltaTime());
    if (phase_ == Phase::Visual) FlashMarker(now);
    ShowTaps();
    // One more interval after the last cue leaves room for a late tap: by default the last flash
    // comes 15.3 s into the phase, which ends at 15.9 s.
    if (phase_ == Phase::Done || cues_.empty() || now < cues_.back() + cueInterval) return;
    if (phase_ == Phase::Audio) {
        const std::optional<float> ms = calibration_.OffsetMs();
        if (ms) {
            if (PlayerSettings* p = Player()) p->SetAudioOffsetMs(*ms);
        }
        // Must precede StartVisual, which shows this text and clears the taps that Result counts.
        audioResult_ = Result("Audio", ms);
        StartVisual();
    } else {
        Finish();
    }
}

}  // namespace spectrail
