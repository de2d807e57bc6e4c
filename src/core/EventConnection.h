// EventConnection: one subscription to a handler list of an event bus, held by the subscriber.
// When the holder goes, its handler leaves the list, so a bus never calls an object that is
// gone; when the bus goes first, the connection notices through the list's life token and
// does nothing. Move-only: one subscription has one owner. Depends on the engine's LifeToken;
// leaves out the handler list itself (GameEvent).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace spectrail {

class EventConnection {
public:
    using Drop = void (*)(void* list, uint64_t id);

    EventConnection() = default;
    EventConnection(std::weak_ptr<char> listLife, void* list, Drop drop, uint64_t id)
        : listLife_(std::move(listLife)), list_(list), drop_(drop), id_(id) {}
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    EventConnection(EventConnection&& other) noexcept { *this = std::move(other); }
    EventConnection& operator=(EventConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            listLife_ = std::move(other.listLife_);
            list_ = std::exchange(other.list_, nullptr);
            drop_ = std::exchange(other.drop_, nullptr);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~EventConnection() { Disconnect(); }

    // Takes the handler out of its list now; a second call, or a list already gone, does nothing.
    void Disconnect() {
        if (drop_ && !listLife_.expired()) drop_(list_, id_);
        listLife_.reset();
        list_ = nullptr;
        drop_ = nullptr;
    }
    // Whether the handler is still in a live list.
    bool Connected() const { return drop_ != nullptr && !listLife_.expired(); }

private:
    std::weak_ptr<char> listLife_;
    void* list_ = nullptr;
    Drop drop_ = nullptr;
    uint64_t id_ = 0;
};

}  // namespace spectrail
