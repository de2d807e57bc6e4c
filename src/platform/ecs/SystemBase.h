// SystemBase: one step of the world's frame. A system is created by its World, gets
// OnCreate once, then OnUpdate once per World::Update while enabled. A system marked
// AlwaysSynchronize has every pending job finished before its OnUpdate (for main-thread
// passes that read what jobs write). Depends on World for its entity store and frame time.
#pragma once

#include <string>
#include <utility>

namespace platform::ecs {

class EntityManager;
class World;

class SystemBase {
public:
    explicit SystemBase(std::string name) : name_(std::move(name)) {}
    virtual ~SystemBase() = default;
    SystemBase(const SystemBase&) = delete;
    SystemBase& operator=(const SystemBase&) = delete;

    virtual void OnCreate() {}
    virtual void OnUpdate() = 0;
    // Before the world goes, with every job finished.
    virtual void OnDestroy() {}

    const std::string& Name() const { return name_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool AlwaysSynchronize() const { return alwaysSynchronize_; }
    void SetAlwaysSynchronize(bool always) { alwaysSynchronize_ = always; }

protected:
    World& GetWorld() const { return *world_; }
    EntityManager& Manager() const;
    // The frame time of the current World::Update, in seconds.
    float DeltaTime() const;

private:
    friend class World;

    std::string name_;
    World* world_ = nullptr;
    bool enabled_ = true;
    bool alwaysSynchronize_ = false;
};

}  // namespace platform::ecs
