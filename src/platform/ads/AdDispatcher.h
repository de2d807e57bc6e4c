// AdDispatcher: delivers an ad's events on the main thread in the frame after they were
// posted, as a network's callbacks come back, and drops the ones whose ad is gone. It runs
// in the engine's input stage. Depends on the engine only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"

namespace platform {
class Engine;
}

namespace platform::ads {

class AdDispatcher {
public:
    explicit AdDispatcher(Engine& engine);
    ~AdDispatcher();
    AdDispatcher(const AdDispatcher&) = delete;
    AdDispatcher& operator=(const AdDispatcher&) = delete;

    // Runs `action` next frame unless whatever `owner` belongs to has gone by then.
    void Post(const LifeToken& owner, std::function<void()> action);
    std::size_t Pending() const { return queue_.size(); }

private:
    struct Posted {
        std::weak_ptr<char> owner;
        std::function<void()> action;
    };
    void Deliver();

    Engine& engine_;
    int hook_ = 0;
    std::vector<Posted> queue_;
};

}  // namespace platform::ads
