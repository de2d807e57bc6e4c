// WorkThread: a function run on a thread of its own, and a Join that waits for the function to
// return. The thread itself is let go at once, so Join never waits for the thread's very end:
// in the browser that end needs the page's thread, and a page's thread waiting on it would
// wait forever. On the desktop it behaves as a joined std::thread. Depends on the standard library.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace platform {

class WorkThread {
public:
    WorkThread() = default;
    explicit WorkThread(std::function<void()> work);
    ~WorkThread();
    WorkThread(WorkThread&&) noexcept = default;
    WorkThread& operator=(WorkThread&& other) noexcept;
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    // True from the start until Join: the work may still be running.
    bool Joinable() const { return state_ != nullptr; }
    // Waits until the work has returned.
    void Join();

private:
    struct State {
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
