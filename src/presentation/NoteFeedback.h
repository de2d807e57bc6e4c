// NoteFeedback: the answer to every judged note, where it happened. A hit puts a mark on the
// note's lane that rises and fades (a tick over the burst); a miss puts the broken note there,
// its halves coming apart as they sink and fade, under a cross. Shape and motion tell them apart,
// not colour alone. A streak of at least `streakLostMin` that a miss breaks says so in a pop-up.
// Depends on the event bus, LevelGenerater (lane spacing), TextPool and the tween manager;
// the marks' looks are the scene's templates.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "core/EventConnection.h"
#include "core/GameEvents.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SingletonSlot.h"
#include "platform/tween/TweenHandle.h"
#include "presentation/TextPool.h"
#include "presentation/TextTemplate.h"

namespace spectrail {

class NoteFeedback : public platform::Behaviour {
public:
    // One judged note, in the order the game judged them.
    struct Judged {
        int lane;
        bool hit;
    };

    static NoteFeedback* Instance() { return _i.Get(); }

    // The marks, made once per lane and reused in a ring.
    ObjectTemplate hitMarkPf;
    ObjectTemplate missMarkPf;
    int marksPerLane = 4;
    // Where the marks stand: the player's line, in the world.
    float markZ = 0.3f;
    float hitHeight = 0.7f;
    float hitRise = 0.9f;
    float hitTime = 0.45f;
    float missHeight = 0.2f;
    float missDrop = 0.35f;
    float missSpread = 0.35f;  // how far each half of a broken note moves out
    float missTime = 0.6f;
    // The pop-up for a broken streak, and the shortest streak worth telling about.
    platform::Ref<TextPool> streakLostPool;
    int streakLostMin = 10;

    void Awake() override;
    void Start() override;

    void I_OnHitNoteEvent(GameEvents& sender, const GameEvents::HitNoteArgs& e);
    void I_OnMissNoteEvent(GameEvents& sender, const GameEvents::MissNoteArgs& e);

    int Hits() const { return hits_; }
    int Misses() const { return misses_; }
    const std::vector<Judged>& Judgements() const { return judged_; }

private:
    struct Mark {
        platform::Ref<platform::Object> object;
        std::vector<platform::Ref<platform::Object>> parts;  // its children, each with its resting place
        std::vector<glm::vec3> rest;
        platform::tween::TweenHandle motion;
        bool hit = false;
    };
    struct Ring {
        std::vector<Mark> marks;
        int next = 0;
    };
    void MakeRings();
    Mark MakeMark(const ObjectTemplate& pf, platform::Object& parent);
    void Play(Ring& ring, int lane, bool hit);
    void Animate(Mark& mark);
    // The mark `t` of the way through its moment (0 to 1).
    void Apply(Mark& mark, float t) const;
    float LaneX(int lane) const;

    Ring hitRings_[3];
    Ring missRings_[3];
    int hits_ = 0;
    int misses_ = 0;
    int streak_ = 0;
    std::vector<Judged> judged_;
    static platform::SingletonSlot<NoteFeedback> _i;
    std::vector<EventConnection> subscriptions_;
};

}  // namespace spectrail
