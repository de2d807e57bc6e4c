// ParticleEffect: the play clock on scaled game time, and the restart when the object comes
// back after an inactive frame. The engine has no activation callback, so the restart is found
// by a gap between updates; a same-frame off-and-on needs an explicit Restart.
#include "platform/ui/ParticleEffect.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace platform::ui {

void ParticleEffect::Awake() {
    if (playOnAwake_) Restart();
}

bool ParticleEffect::MissedFrames() const {
    // Update runs every frame while the object is active, so a gap since the last one means the
    // object (or this effect) was switched off for at least one whole frame in between.
    return lastUpdateFrame_ >= 0 && GetEngine().GetTime().FrameCount() > lastUpdateFrame_ + 1;
}

void ParticleEffect::Update() {
    if (MissedFrames() && playOnAwake_) {
        Restart();
    } else if (playing_) {
        playTime_ += GetEngine().GetTime().DeltaTime();
        if (playTime_ >= duration_) {
            if (looping_) {
                playTime_ = std::fmod(playTime_, duration_);
            } else {
                Stop();
            }
        }
    }
    lastUpdateFrame_ = GetEngine().GetTime().FrameCount();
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
