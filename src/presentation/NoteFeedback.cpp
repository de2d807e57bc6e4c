// NoteFeedback: the marks are pooled per lane and kind; one value tween per shown mark moves it
// and fades every look and label on it, so a warm game shows a judgement without allocating.
#include "presentation/NoteFeedback.h"

#include "audio/LevelGenerater.h"
#include "platform/culture/Format.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/render/Look.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Text.h"

namespace spectrail {

namespace {

using platform::tween::TweenManager;

// Sets the opacity of a mark's looks and labels, each kept at its own colour.
void Fade(platform::Object& object, float alpha) {
    if (auto* look = object.GetComponent<platform::render::Look>()) look->color.a = alpha;
    if (auto* text = object.GetComponent<platform::ui::Text>()) {
        platform::ui::Color c = text->GetColor();
        c.a = alpha;
        text->SetColor(c);
    }
}

}  // namespace

platform::SingletonSlot<NoteFeedback> NoteFeedback::_i;

void NoteFeedback::Awake() {
    if (!_i.Claim(*this)) return;
}

void NoteFeedback::Start() {
    GameEvents& bus = *GameEvents::I();
    subscriptions_.push_back(bus.OnHitNoteEvent.Subscribe<&NoteFeedback::I_OnHitNoteEvent>(this));
    subscriptions_.push_back(bus.OnMissNoteEvent.Subscribe<&NoteFeedback::I_OnMissNoteEvent>(this));
    if (!GetEngine().GetServices().Get<TweenManager>()) {
        platform::Log::Write("NoteFeedback found no tween manager; the marks show without moving");
    }
    // Room for a long song's judgements up front: appending stays cheap all song long.
    judged_.reserve(4096);
    MakeRings();
}

void NoteFeedback::MakeRings() {
    const int count = marksPerLane > 0 ? marksPerLane : 0;
    for (int lane = 0; lane < 3; ++lane) {
        for (int i = 0; i < count; ++i) {
            if (hitMarkPf) hitRings_[lane].marks.push_back(MakeMark(hitMarkPf, GetObject()));
            if (missMarkPf) missRings_[lane].marks.push_back(MakeMark(missMarkPf, GetObject()));
        }
    }
}

NoteFeedback::Mark NoteFeedback::MakeMark(const ObjectTemplate& pf, platform::Object& parent) {
    Mark mark;
    platform::Object& made = pf(GetEngine(), parent);
    made.SetActive(false);
    mark.object = &made;
    for (platform::Transform* child : made.GetTransform().Children()) {
        mark.parts.emplace_back(&child->GetObject());
        mark.rest.push_back(child->localPosition);
    }
    return mark;
}

void NoteFeedback::I_OnHitNoteEvent(GameEvents&, const GameEvents::HitNoteArgs& e) {
    ++hits_;
    ++streak_;
    judged_.push_back({e.noteIndex, true});
    if (e.noteIndex >= 0 && e.noteIndex < 3) Play(hitRings_[e.noteIndex], e.noteIndex, true);
}

void NoteFeedback::I_OnMissNoteEvent(GameEvents&, const GameEvents::MissNoteArgs& e) {
    ++misses_;
    judged_.push_back({e.noteIndex, false});
    if (e.noteIndex >= 0 && e.noteIndex < 3) Play(missRings_[e.noteIndex], e.noteIndex, false);
    // A long run of hits is worth mourning; a short one would only fill the screen with news.
    if (streak_ >= streakLostMin && streakLostMin > 0) {
        if (TextPool* pool = streakLostPool.Get())
            pool->Play(platform::culture::Format("Streak lost: {0:N0}", streak_));
    }
    streak_ = 0;
}

float NoteFeedback::LaneX(int lane) const {
    const LevelGenerater* generator = LevelGenerater::I();
    const float space = generator ? generator->NoteSpace() : 1.5f;
    // Lane 0 lies to the right (+x), lane 2 to the left.
    return (1.0f - static_cast<float>(lane)) * space;
}

void NoteFeedback::Play(Ring& ring, int lane, bool hit) {
    if (ring.marks.empty()) return;
    Mark& mark = ring.marks[static_cast<size_t>(ring.next)];
    ring.next = (ring.next + 1) % static_cast<int>(ring.marks.size());
    platform::Object* object = mark.object.Get();
    if (!object || object->IsDestroyed()) return;
    mark.motion.Cancel();
    mark.hit = hit;
    object->GetTransform().localPosition = {LaneX(lane), hit ? hitHeight : missHeight, markZ};
    object->SetActive(true);
    Animate(mark);
}

void NoteFeedback::Apply(Mark& mark, float t) const {
    const bool hit = mark.hit;
    const float rise = hit ? hitRise : missDrop;
    platform::Object* object = mark.object.Get();
    if (!object) return;
    const float alpha = 1.0f - t * t * t * t;  // clear for most of its moment, gone at the end
    Fade(*object, alpha);
    for (size_t i = 0; i < mark.parts.size(); ++i) {
        platform::Object* part = mark.parts[i].Get();
        if (!part) continue;
        Fade(*part, alpha);
        // The halves of a broken note move apart; a hit's parts stay together.
        const glm::vec3 rest = mark.rest[i];
        const float out = hit || rest.x == 0.0f ? 0.0f : (rest.x > 0.0f ? missSpread : -missSpread) * t;
        part->GetTransform().localPosition = {rest.x + out, rest.y + (hit ? rise : -rise) * t, rest.z};
    }
}

void NoteFeedback::Animate(Mark& mark) {
    Apply(mark, 0.0f);
    platform::Object* object = mark.object.Get();
    auto* tweens = GetEngine().GetServices().Get<TweenManager>();
    if (!tweens || !object) return;
    // Two pointers: the callback fits inside its holder, so a warm game shows a mark without
    // allocating. The marks never move in memory once made.
    Mark* target = &mark;
    mark.motion = tweens->Value(
        *object, 0.0f, 1.0f, mark.hit ? hitTime : missTime, [this, target](float t) { Apply(*target, t); },
        platform::tween::TweenOptions().Then([target] {
            if (platform::Object* o = target->object.Get()) o->SetActive(false);
        }));
}

}  // namespace spectrail
