// Coroutine: a timed sequence written as a C++20 coroutine. It suspends on one of the waits
// below and the engine's coroutine pass resumes it when the wait is over:
//   co_await WaitForSeconds{2.0f};          // scaled game time
//   co_await WaitForSecondsRealtime{0.1f};  // real time
//   co_await NextFrame{};                   // the next frame
//   co_await WaitUntil{[&]{ return done; }}; // a condition checked once per frame
// A wait never ends in the frame in which it began, so every wait lasts at least one frame.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's libc++ still keeps the coroutine types under std::experimental, where
// its clang also looks for them: the same types under their standard names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// What a suspended sequence waits for, in the engine's clocks.
struct WaitState {
    enum class Kind { None, GameTime, RealTime, Frame, Condition };
    Kind kind = Kind::None;
    double until = 0.0;
    int64_t suspendedFrame = 0;
    std::function<bool()> condition;
};

class Coroutine {
public:
    struct promise_type {
        WaitState wait;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        // The body runs at once up to its first wait, as soon as the sequence is made.
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    bool Done() const { return !handle_ || handle_.done(); }
    // True when its wait is over, given the engine's clocks of this frame.
    bool Ready(double gameTime, double realTime, int64_t frame) const;
    void Resume();

private:
    Handle handle_{};
};

}  // namespace platform
