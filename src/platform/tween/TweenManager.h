// TweenManager: runs every tween of one engine: positions, scales and plain values eased from
// where they stand to a target over a time. It ticks in the engine's tween stage (after the
// coroutines, before the entity systems) on scaled game time. Records are pooled and reused,
// so a warm game starts tweens without allocating. No drawing, no global instance: whoever
// builds the scene owns it, and game code finds it through the engine's services.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenOptions.h"

namespace platform {
class Engine;
class Object;
}  // namespace platform

namespace platform::tween {

class TweenManager {
public:
    TweenManager() = default;
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Ticks in the engine's tween stage and offers this manager as the engine's tween service.
    // Detach (or destroy the manager) before the engine goes.
    void Attach(Engine& engine);
    void Detach();

    // Advances every running tween by this many seconds and applies its value. The engine stage
    // passes the frame's scaled delta; tests may call it by hand.
    void Tick(float deltaTime);

    // Every tween runs from the property's value at the moment it starts and first moves in the
    // next tween stage. A time of 0 sets the end value (the target; the start for Shake) and runs
    // the completion callback before the call returns, and the handle is empty.
    TweenHandle MoveWorld(Object& target, const glm::vec3& to, float duration, TweenOptions options = {});
    TweenHandle MoveWorldY(Object& target, float y, float duration, TweenOptions options = {});
    TweenHandle MoveLocalY(Object& target, float y, float duration, TweenOptions options = {});
    TweenHandle ScaleLocal(Object& target, float uniform, float duration, TweenOptions options = {});
    TweenHandle ScaleLocal(Object& target, const glm::vec3& to, float duration, TweenOptions options = {});
    TweenHandle ScaleLocalZ(Object& target, float z, float duration, TweenOptions options = {});
    // A plain value handed to onValue every tick; with an owner, it ends silently when the owner goes.
    TweenHandle Value(float from, float to, float duration, ValueCallback onValue, TweenOptions options = {});
    TweenHandle Value(Object& owner, float from, float to, float duration, ValueCallback onValue,
                      TweenOptions options = {});

    void Cancel(const TweenHandle& handle);
    // Cancels every tween on this object; returns how many there were.
    int CancelAll(const Object& target);
    bool IsRunning(const TweenHandle& handle) const;
    std::size_t RunningCount() const { return running_; }
    // Records made so far, running or free: it stops growing once the game is warm.
    std::size_t PoolSize() const { return records_.size(); }

    const LifeToken& Life() const { return life_; }

private:
    enum class Property { WorldPosition, WorldY, LocalY, LocalScale, LocalScaleZ, Value };

    struct Record {
        std::uint32_t generation = 0;
        bool running = false;
        Property property = Property::Value;
        bool bound = false;  // has a target object whose end ends the tween
        Ref<Object> target;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        float duration = 0.0f;
        double elapsed = 0.0;  // double: summed frame steps must not drift
        Ease ease = Ease::Default;
        bool pingPong = false;
        bool backward = false;
        std::int64_t startFrame = 0;
        Callback onComplete;
        ValueCallback onValue;
    };

    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    struct Request {
        Property property;
        Object* target;
        glm::vec3 from;
        glm::vec3 to;
        float duration;
    };

    TweenHandle Start(Request request, ValueCallback onValue, TweenOptions options);
    std::uint32_t Acquire();
    void Release(std::uint32_t slot);
    bool Current(const Entry& entry) const;
    void Step(const Entry& entry, float deltaTime);
    // Applies the value at this progress; false when the tween ended during the call
    // (its value callback cancelled it).
    bool Apply(const Entry& entry, float progress);
    void Complete(const Entry& entry);
    void Compact();
    std::int64_t FrameNow() const;

    static glm::vec3 Read(Property property, Object& target);
    static void Write(Property property, Object& target, const glm::vec3& value);

    std::vector<Record> records_;
    std::vector<std::uint32_t> free_;
    std::vector<Entry> order_;  // running tweens in start order; stale entries are skipped
    std::size_t running_ = 0;
    Engine* engine_ = nullptr;
    int hookId_ = 0;
    std::int64_t tickFrame_ = -1;
    LifeToken life_;
};

}  // namespace platform::tween
