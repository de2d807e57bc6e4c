// TweenManager: the pooled records, the tick in start order, and the read and write of each
// property on the engine's transforms. Callbacks are moved out of their record before they run,
// so a callback may start, cancel or chain tweens while the pool grows under it.
// Depends on the engine layer and the ease curves only.
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace platform::tween {

namespace {

constexpr std::int64_t kNoFrame = -1;
// A tween of n frames of 1/60 s over n/60 s ends on frame n, not one frame late because the
// summed float steps fall a hair short.
constexpr double kEndTolerance = 1e-6;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Written so that progress 0 gives exactly `from` and progress 1 exactly `to`.
glm::vec3 Mix(const glm::vec3& from, const glm::vec3& to, float progress) {
    return from * (1.0f - progress) + to * progress;
}

}  // namespace

TweenManager::~TweenManager() { Detach(); }

void TweenManager::Attach(Engine& engine) {
    Detach();
    engine_ = &engine;
    hookId_ = engine.AddHook(Engine::Stage::Tweens, [this] {
        tickFrame_ = engine_->GetTime().FrameCount();
        Tick(engine_->GetTime().DeltaTime());
        tickFrame_ = kNoFrame;
    });
    engine.GetServices().Provide<TweenManager>(this);
}

void TweenManager::Detach() {
    if (!engine_) return;
    engine_->RemoveHook(hookId_);
    if (engine_->GetServices().Get<TweenManager>() == this) engine_->GetServices().Provide<TweenManager>(nullptr);
    engine_ = nullptr;
    hookId_ = 0;
}

std::int64_t TweenManager::FrameNow() const { return engine_ ? engine_->GetTime().FrameCount() : kNoFrame; }

TweenHandle TweenManager::MoveWorld(Object& target, const glm::vec3& to, float duration, TweenOptions options) {
    const Property p = Property::WorldPosition;
    return Start({p, &target, Read(p, target), to, duration}, nullptr, std::move(options));
}

TweenHandle TweenManager::MoveWorldY(Object& target, float y, float duration, TweenOptions options) {
    const Property p = Property::WorldY;
    return Start({p, &target, Read(p, target), glm::vec3(y, 0.0f, 0.0f), duration}, nullptr, std::move(options));
}

TweenHandle TweenManager::MoveLocalY(Object& target, float y, float duration, TweenOptions options) {
    const Property p = Property::LocalY;
    return Start({p, &target, Read(p, target), glm::vec3(y, 0.0f, 0.0f), duration}, nullptr, std::move(options));
}

TweenHandle TweenManager::ScaleLocal(Object& target, float uniform, float duration, TweenOptions options) {
    return ScaleLocal(target, glm::vec3(uniform), duration, std::move(options));
}

TweenHandle TweenManager::ScaleLocal(Object& target, const glm::vec3& to, float duration, TweenOptions options) {
    const Property p = Property::LocalScale;
    return Start({p, &target, Read(p, target), to, duration}, nullptr, std::move(options));
}

TweenHandle TweenManager::ScaleLocalZ(Object& target, float z, float duration, TweenOptions options) {
    const Property p = Property::LocalScaleZ;
    return Start({p, &target, Read(p, target), glm::vec3(z, 0.0f, 0.0f), duration}, nullptr, std::move(options));
}

TweenHandle TweenManager::Value(float from, float to, float duration, ValueCallback onValue, TweenOptions options) {
    return Start({Property::Value, nullptr, glm::vec3(from, 0.0f, 0.0f), glm::vec3(to, 0.0f, 0.0f), duration},
                 std::move(onValue), std::move(options));
}

TweenHandle TweenManager::Value(Object& owner, float from, float to, float duration, ValueCallback onValue,
                                TweenOptions options) {
    return Start({Property::Value, &owner, glm::vec3(from, 0.0f, 0.0f), glm::vec3(to, 0.0f, 0.0f), duration},
                 std::move(onValue), std::move(options));
}

TweenHandle TweenManager::Start(Request request, ValueCallback onValue, TweenOptions options) {
    // An object already on its way out gets no tween, as if it were gone.
    if (request.target && request.target->IsDestroyed()) return {};
    if (!Finite(request.from)) {
        Log::Write("Tween start is not a finite number; the tween starts at its target");
        request.from = request.to;
    }
    if (!Finite(request.to)) {
        // Keep the value and still run to the end, so that whoever waits for the callback gets it.
        Log::Write("Tween target is not a finite number; the value stays where it is");
        request.to = request.from;
    }
    if (!std::isfinite(request.duration) || request.duration < 0.0f) {
        Log::Write("Tween time " + std::to_string(request.duration) +
                   " is not a time in seconds; the tween ends at once");
        request.duration = 0.0f;
    }
    if (request.duration == 0.0f && options.pingPong) {
        Log::Write("A ping-pong tween needs a time above 0; it ends at once");
    }

    const std::uint32_t slot = Acquire();
    Record& rec = records_[slot];
    rec.running = true;
    rec.property = request.property;
    rec.bound = request.target != nullptr;
    rec.target = request.target;
    rec.from = request.from;
    rec.to = request.to;
    rec.duration = request.duration;
    rec.elapsed = 0.0;
    rec.ease = options.ease;
    rec.pingPong = options.pingPong && request.duration > 0.0f;
    rec.backward = false;
    rec.startFrame = FrameNow();
    rec.onComplete = std::move(options.onComplete);
    rec.onValue = std::move(onValue);
    const Entry entry{slot, rec.generation};

    if (request.duration == 0.0f) {
        // Takes effect before the call returns: the end value, then the completion callback.
        if (Apply(entry, Evaluate(options.ease, 1.0f))) Complete(entry);
        return {};
    }
    order_.push_back(entry);
    return TweenHandle(*this, slot, entry.generation);
}

std::uint32_t TweenManager::Acquire() {
    ++running_;
    if (!free_.empty()) {
        const std::uint32_t slot = free_.back();
        free_.pop_back();
        return slot;
    }
    records_.emplace_back();
    return static_cast<std::uint32_t>(records_.size() - 1);
}

void TweenManager::Release(std::uint32_t slot) {
    Record& rec = records_[slot];
    rec.running = false;
    ++rec.generation;
    rec.target.Reset();
    rec.onComplete.Reset();
    rec.onValue.Reset();
    free_.push_back(slot);
    --running_;
}

bool TweenManager::Current(const Entry& entry) const {
    const Record& rec = records_[entry.slot];
    return rec.running && rec.generation == entry.generation;
}

void TweenManager::Tick(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) deltaTime = 0.0f;
    // Tweens started during this pass (from callbacks) wait for the next one.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = order_[i];
        if (!Current(entry)) continue;
        // A tween started earlier in this frame has not yet lived through any of its delta.
        if (tickFrame_ != kNoFrame && records_[entry.slot].startFrame == tickFrame_) continue;
        Step(entry, deltaTime);
    }
    Compact();
}

void TweenManager::Step(const Entry& entry, float deltaTime) {
    Record& rec = records_[entry.slot];
    if (rec.bound && (!rec.target || rec.target->IsDestroyed())) {
        Release(entry.slot);
        return;
    }
    rec.elapsed += deltaTime;
    const double duration = rec.duration;
    if (!rec.pingPong) {
        if (rec.elapsed + kEndTolerance >= duration) {
            if (Apply(entry, Evaluate(rec.ease, 1.0f))) Complete(entry);
            return;
        }
        Apply(entry, Evaluate(rec.ease, static_cast<float>(rec.elapsed / duration)));
        return;
    }
    if (rec.elapsed >= duration) {
        // A long frame may cover several legs; an odd number of them turns the direction.
        const double legs = std::floor(rec.elapsed / duration);
        rec.elapsed = std::max(0.0, rec.elapsed - legs * duration);
        if (std::fmod(legs, 2.0) == 1.0) rec.backward = !rec.backward;
    }
    const float t = static_cast<float>(rec.elapsed / duration);
    Apply(entry, Evaluate(rec.ease, rec.backward ? 1.0f - t : t));
}

bool TweenManager::Apply(const Entry& entry, float progress) {
    Record& rec = records_[entry.slot];
    const glm::vec3 value = Mix(rec.from, rec.to, progress);
    if (rec.property != Property::Value) {
        Write(rec.property, *rec.target, value);
        return true;
    }
    if (!rec.onValue) return true;
    // Called from a local: the callback may start tweens (growing the pool) or cancel this one.
    ValueCallback call = std::move(rec.onValue);
    call(value.x);
    if (!Current(entry)) return false;
    records_[entry.slot].onValue = std::move(call);
    return true;
}

void TweenManager::Complete(const Entry& entry) {
    Callback done = std::move(records_[entry.slot].onComplete);
    Release(entry.slot);
    if (done) done();
}

void TweenManager::Compact() {
    std::erase_if(order_, [this](const Entry& entry) { return !Current(entry); });
}

void TweenManager::Cancel(const TweenHandle& handle) {
    if (handle.Owner() != this || !IsRunning(handle)) return;
    Release(handle.Slot());
}

int TweenManager::CancelAll(const Object& target) {
    int cancelled = 0;
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        const Record& rec = records_[slot];
        if (rec.running && rec.bound && rec.target.Is(&target)) {
            Release(slot);
            ++cancelled;
        }
    }
    return cancelled;
}

bool TweenManager::IsRunning(const TweenHandle& handle) const {
    if (handle.Owner() != this || handle.Slot() >= records_.size()) return false;
    return Current({handle.Slot(), handle.Generation()});
}

glm::vec3 TweenManager::Read(Property property, Object& target) {
    const Transform& t = target.GetTransform();
    switch (property) {
        case Property::WorldPosition:
            return t.WorldPosition();
        case Property::WorldY:
            return glm::vec3(t.WorldPosition().y, 0.0f, 0.0f);
        case Property::LocalY:
            return glm::vec3(t.localPosition.y, 0.0f, 0.0f);
        case Property::LocalScale:
            return t.localScale;
        case Property::LocalScaleZ:
            return glm::vec3(t.localScale.z, 0.0f, 0.0f);
        case Property::Value:
            break;
    }
    return glm::vec3(0.0f);
}

void TweenManager::Write(Property property, Object& target, const glm::vec3& value) {
    Transform& t = target.GetTransform();
    switch (property) {
        case Property::WorldPosition:
            t.SetWorldPosition(value);
            break;
        case Property::WorldY: {
            glm::vec3 world = t.WorldPosition();
            world.y = value.x;
            t.SetWorldPosition(world);
            break;
        }
        case Property::LocalY:
            t.localPosition.y = value.x;
            break;
        case Property::LocalScale:
            t.localScale = value;
            break;
        case Property::LocalScaleZ:
            t.localScale.z = value.x;
            break;
        case Property::Value:
            break;
    }
}

}  // namespace platform::tween
