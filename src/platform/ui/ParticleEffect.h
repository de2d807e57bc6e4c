// ParticleEffect: a burst of particles as data for the renderer: how long one play lasts,
// whether it loops, the colour of its particles over that time, and how far the current play
// has come. It plays when its object wakes and starts again from the beginning whenever the
// object comes back after being inactive. It simulates and draws no particles itself.
#pragma once

#include <cstdint>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Color.h"
#include "platform/ui/Gradient.h"

namespace platform::ui {

class ParticleEffect : public Behaviour {
public:
    void Awake() override;
    void Update() override;
    void OnEnable() override;

    // From the beginning, unless a play is already running.
    void Play();
    // From the beginning, whatever it was doing.
    void Restart();
    void Stop();
    bool IsPlaying() const { return playing_; }

    // Plays begun from the beginning so far: the renderer drops the old particles when it rises.
    int RestartCount() const { return restartCount_; }
    // Seconds of game time since the current play began; 0 while stopped.
    float PlayTime() const { return playTime_; }
    // The particle colour at this point of the play.
    Color CurrentColor() const;

    void SetColorOverLifetime(Gradient gradient) { colorOverLifetime_ = std::move(gradient); }
    const Gradient& ColorOverLifetime() const { return colorOverLifetime_; }

    // Seconds per play; zero, below zero or not a number is logged and the old value kept.
    void SetDuration(float seconds);
    float Duration() const { return duration_; }
    void SetLooping(bool looping) { looping_ = looping; }
    bool Looping() const { return looping_; }
    // Whether waking, and coming back after being inactive, starts a play.
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    bool PlayOnAwake() const { return playOnAwake_; }

private:
    Gradient colorOverLifetime_;
    float duration_ = 1.0f;
    bool looping_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    float playTime_ = 0.0f;
    int restartCount_ = 0;
};

}  // namespace platform::ui
