// AdEvent: one event of an ad (opening, loaded, failed to load, closed, paid) with its list of
// handlers, run in the order they were added. The backends raise it on the main thread, in
// the frame after the thing happened, as an ads network reports back. Standard library only.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform::ads {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Add(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
    }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

    // Runs from a copy: a handler may destroy the ad or subscribe again.
    void Raise(Args... args) const {
        const std::vector<Handler> due = handlers_;
        for (const Handler& h : due) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace platform::ads
