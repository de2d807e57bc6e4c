// ParticleEffect: the play clock on scaled game time, and the restart whenever the object comes
// back after being deactivated, even within one frame (a pooled hit effect does exactly that).
#include "platform/ui/ParticleEffect.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace platform::ui {

void ParticleEffect::Awake() {
    if (playOnAwake_) Restart();
}

void ParticleEffect::OnEnable() {
    if (playOnAwake_) Restart();
}

void ParticleEffect::Update() {
    if (playing_) {
        playTime_ += GetEngine().GetTime().DeltaTime();
        if (playTime_ >= duration_) {
            if (looping_) {
                playTime_ = std::fmod(playTime_, duration_);
            } else {
                Stop();
            }
        }
    }
}

void ParticleEffect::Play() {
    if (!playing_) Restart();
}

void ParticleEffect::Restart() {
    playing_ = true;
    playTime_ = 0.0f;
    ++restartCount_;
}

void ParticleEffect::Stop() {
    playing_ = false;
    playTime_ = 0.0f;
}

Color ParticleEffect::CurrentColor() const { return colorOverLifetime_.Evaluate(playTime_ / duration_); }

void ParticleEffect::SetDuration(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        Log::Write("Particle effect duration " + std::to_string(seconds) + " is not a time; keeping " +
                   std::to_string(duration_));
        return;
    }
    duration_ = seconds;
}

}  // namespace platform::ui
