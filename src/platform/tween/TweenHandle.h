// TweenHandle: a small copyable name for one running tween, to ask about it or cancel it.
// It stays safe after the tween ended, after its record was reused for another tween, and
// after the manager itself is gone: then it simply names nothing.
#pragma once

#include <cstdint>

#include "platform/engine/Ref.h"

namespace platform::tween {

class TweenManager;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager& manager, std::uint32_t slot, std::uint32_t generation);

    // Stops the tween where it stands, without its completion callback.
    void Cancel() const;
    bool IsRunning() const;

    // The manager the tween runs on; empty once that manager is gone.
    TweenManager* Owner() const { return manager_.Get(); }
    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

private:
    Ref<TweenManager> manager_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform::tween
