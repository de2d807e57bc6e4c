// Behaviour: a component with a lifecycle. Awake when it is created on an active object,
// Start before its first frame, Update every frame while it and its object are active,
// OnDestroy when its object goes away. Timed sequences started here end with the object.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"

namespace platform {

class Behaviour : public Component {
public:
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // When its object comes back after being deactivated, and when it is deactivated: pooled
    // objects restart their effects on the way back.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // Active and enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Runs the sequence at once up to its first wait, then every frame from the engine's
    // coroutine pass until it ends, or until this object is destroyed or deactivated.
    void StartCoroutine(Coroutine coroutine);
    void StopAllCoroutines();

    // A behaviour that must hear the player while the game is paused (the pause control that
    // resumes it) keeps its Update in paused frames; every other behaviour waits.
    bool UpdatesWhilePaused() const { return updatesWhilePaused_; }
    void SetUpdatesWhilePaused(bool updates) { updatesWhilePaused_ = updates; }

private:
    friend class Engine;
    friend class Object;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool updatesWhilePaused_ = false;
};

}  // namespace platform
