// GameEvent: one multicast handler list of the game's event bus. A handler is an object and
// one of its methods; the same pair may be subscribed more than once. Each subscription is an
// EventConnection the subscriber keeps as a member: dropping it removes that one subscription,
// so no handler outlives its object, whichever of the two goes first. Raising walks the list
// without allocating: removals during a raise only blank the entry, and the list is compacted
// when the raise is over. The sender is the bus that raises: the game scene's GameEvents unless
// another bus says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/EventConnection.h"
#include "platform/engine/Ref.h"

namespace spectrail {

class GameEvents;

template <class Args, class Sender = GameEvents>
class GameEvent {
public:
    using Thunk = void (*)(void* target, Sender& sender, const Args& args);

    GameEvent() = default;
    // A copy (a bus made from its template) starts with no handlers: every connection belongs
    // to the list it was made by.
    GameEvent(const GameEvent&) {}
    GameEvent& operator=(const GameEvent&) { return *this; }

    // The handler stays subscribed as long as the returned connection lives.
    template <auto Method, class T>
    [[nodiscard]] EventConnection Subscribe(T* target) {
        const uint64_t id = ++lastId_;
        handlers_.push_back({target, &Call<Method, T>, id});
        return EventConnection(life_.Watch(), this, &Drop, id);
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
        uint64_t id;
    };

    static void Drop(void* list, uint64_t id) { static_cast<GameEvent*>(list)->Remove(id); }

    void Remove(uint64_t id) {
        for (auto& h : handlers_) {
            if (h.id == id) {
                h.target = nullptr;
                h.thunk = nullptr;
                break;
            }
        }
        if (raising_ == 0) Compact();
    }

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
    uint64_t lastId_ = 0;
    // Dies with the list, so connections that outlive it know not to touch it.
    platform::LifeToken life_;
};

}  // namespace spectrail
