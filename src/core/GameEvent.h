// GameEvent: one multicast handler list of the game's event bus. A handler is an object and
// one of its methods; the same pair may be subscribed more than once, and one unsubscribe
// removes one of those subscriptions. Raising walks the list without allocating: removals
// during a raise only blank the entry, and the list is compacted when the raise is over.
// The sender is the bus that raises: the game scene's GameEvents unless another bus says so.
#pragma once

#include <cstddef>
#include <vector>

namespace spectrail {

class GameEvents;

template <class Args, class Sender = GameEvents>
class GameEvent {
public:
    using Thunk = void (*)(void* target, Sender& sender, const Args& args);

    template <auto Method, class T>
    void Subscribe(T* target) {
        handlers_.push_back({target, &Call<Method, T>});
    }

    template <auto Method, class T>
    void Unsubscribe(T* target) {
        const Thunk thunk = &Call<Method, T>;
        for (auto& h : handlers_) {
            if (h.target == target && h.thunk == thunk) {
                h.target = nullptr;
                h.thunk = nullptr;
                break;
            }
        }
        if (raising_ == 0) Compact();
    }

    bool Empty() const {
        for (const auto& h : handlers_) {
            if (h.thunk) return false;
        }
        return true;
    }
    size_t Count() const {
        size_t n = 0;
        for (const auto& h : handlers_) n += h.thunk ? 1 : 0;
        return n;
    }

    // Handlers subscribed during the raise wait for the next one.
    void Invoke(Sender& sender, const Args& args) {
        ++raising_;
        const size_t count = handlers_.size();
        for (size_t i = 0; i < count; ++i) {
            const Handler h = handlers_[i];
            if (h.thunk) h.thunk(h.target, sender, args);
        }
        if (--raising_ == 0) Compact();
    }

private:
    struct Handler {
        void* target;
        Thunk thunk;
    };

    template <auto Method, class T>
    static void Call(void* target, Sender& sender, const Args& args) {
        (static_cast<T*>(target)->*Method)(sender, args);
    }

    void Compact() {
        size_t out = 0;
        for (size_t i = 0; i < handlers_.size(); ++i) {
            if (handlers_[i].thunk) handlers_[out++] = handlers_[i];
        }
        handlers_.resize(out);
    }

    std::vector<Handler> handlers_;
    int raising_ = 0;
};

}  // namespace spectrail
