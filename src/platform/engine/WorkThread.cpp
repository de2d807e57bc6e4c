// WorkThread: the state the two sides share lives as long as either holds it; the thread's last
// act is to mark it done, after which it touches nothing of its owner's.
#include "platform/engine/WorkThread.h"

#include <exception>
#include <thread>

namespace platform {

WorkThread::WorkThread(std::function<void()> work) : state_(std::make_shared<State>()) {
    std::thread([state = state_, work = std::move(work)] {
        work();
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->ended.notify_all();
    }).detach();
}

WorkThread::~WorkThread() {
    // Like std::thread, a work thread must be joined before it goes.
    if (Joinable()) std::terminate();
}

WorkThread& WorkThread::operator=(WorkThread&& other) noexcept {
    if (Joinable()) std::terminate();
    state_ = std::move(other.state_);
    return *this;
}

void WorkThread::Join() {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    state_->ended.wait(lock, [this] { return state_->done; });
    lock.unlock();
    state_.reset();
}

}  // namespace platform
