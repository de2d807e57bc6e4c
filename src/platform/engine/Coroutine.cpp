/*
 * Turns each co_await into a recorded wait and decides when that wait is over. An await_transform
 * overload stores a WaitState in the promise and suspends; Ready later compares it with the clocks
 * its caller passes in, and Resume continues the body up to its next wait. The Coroutine object
 * owns the handle, so destroying or overwriting it ends the sequence wherever it stands.
 */
#include "platform/engine/Coroutine.h"

#include "platform/engine/Engine.h"

namespace platform {

namespace {

// Waits are measured from the clocks of the frame in which the sequence suspends.
WaitState Begin(WaitState::Kind kind) {
    WaitState w;
    w.kind = kind;
    if (Engine* e = Engine::Current()) w.suspendedFrame = e->GetTime().FrameCount();
    return w;
}

double GameNow() { return Engine::Current() ? Engine::Current()->GetTime().GameTime() : 0.0; }

double RealNow() { return Engine::Current() ? Engine::Current()->GetTime().RealtimeSinceStartupDouble() : 0.0; }

}  // namespace

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
    wait = Begin(WaitState::Kind::GameTime);
    // At game time 5.0 a 2 s wait ends at 7.0; a zero or negative wait still lasts until the next
    // frame through the frame check in Ready.
    wait.until = GameNow() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = Begin(WaitState::Kind::RealTime);
    wait.until = RealNow() + static_cast<double>(w.seconds);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
    wait = Begin(WaitState::Kind::Frame);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitUntil w) {
    wait = Begin(WaitState::Kind::Condition);
    wait.condition = std::move(w.condition);
    return {};
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

bool Coroutine::Ready(double gameTime, double realTime, int64_t frame) const {
    // Tested first because an empty handle has no promise to read.
    if (Done()) return false;
    const WaitState& w = handle_.promise().wait;
    if (frame <= w.suspendedFrame) return false;
    switch (w.kind) {
        case WaitState::Kind::None:
        case WaitState::Kind::Frame:
            return true;
        // The tolerance absorbs the rounding of n/60 s frame times, so a 2 s wait on a
        // 60 fps clock ends after exactly 120 frames.
        case WaitState::Kind::GameTime:
            return gameTime + 1e-9 >= w.until;
        case WaitState::Kind::RealTime:
            return realTime + 1e-9 >= w.until;
        case WaitState::Kind::Condition:
            // An empty function would throw when called, so it counts as met.
            return !w.condition || w.condition();
    }
    return true;
}

void Coroutine::Resume() {
    if (!Done()) handle_.resume();
}

}  // namespace platform
