// EntityManager: the entity store of one world. Creates and destroys entities, holds one
// ComponentStorage per component type, runs passes over queries on the owning thread and
// parallel jobs on oneTBB workers (through JobHandle). Structural changes wait for pending
// jobs first; passes and jobs that touch the same components run one after the other.
// Depends on the engine's Log for bad-input lines; knows nothing of any game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ecs/AccessSet.h"
#include "platform/ecs/ComponentStorage.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/ComponentValue.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/EntityCommandBuffer.h"
#include "platform/ecs/EntityTemplate.h"
#include "platform/ecs/JobHandle.h"
#include "platform/ecs/Query.h"
#include "platform/engine/Ref.h"

namespace platform {
class Object;
}

namespace platform::ecs {

class EntityManager {
public:
    // Storage positions per job chunk: large enough that scheduling a chunk costs little
    // against its work, small enough that 10,000 entities still spread over the cores.
    static constexpr std::size_t kJobChunkSize = 512;

    // The thread that makes the manager owns it: passes, jobs and changes start there.
    EntityManager();
    ~EntityManager();
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;

    // --- Entities ---------------------------------------------------------------------

    Entity CreateEntity();
    // Destroys the entity and all its components. False if it does not exist.
    bool DestroyEntity(Entity e);
    bool Exists(Entity e) const;
    // Number of live entities.
    std::size_t Count() const { return liveCount_; }

    // --- Components -------------------------------------------------------------------

    // Adds the component (an existing one of that type is overwritten). False, with a log
    // line, if the entity does not exist.
    template <class T>
    bool AddComponent(Entity e, T value = {}) {
        return AddComponentValue(e, ComponentValue::Of(value));
    }
    // Overwrites an existing component. False, with a log line, if there is none.
    template <class T>
    bool SetComponentData(Entity e, const T& value) {
        CompleteJobsTouching(ComponentType::Of<T>(), true);
        T* stored = FindValue<T>(e);
        if (stored == nullptr) {
            LogMissing("SetComponentData", ComponentType::Of<T>(), e, "nothing written");
            return false;
        }
        *stored = value;
        return true;
    }
    // A copy of the component; T{} with a log line if the entity has none.
    template <class T>
    T GetComponentData(Entity e) {
        CompleteJobsTouching(ComponentType::Of<T>(), false);
        const T* stored = FindValue<T>(e);
        if (stored == nullptr) {
            LogMissing("GetComponentData", ComponentType::Of<T>(), e, "returned the default");
            return T{};
        }
        return *stored;
    }
    template <class T>
    bool HasComponent(Entity e) const {
        const ComponentStorageBase* storage = FindStorage(ComponentType::Of<T>());
        return storage != nullptr && storage->Has(e);
    }
    // False if the entity has no such component (or does not exist).
    template <class T>
    bool RemoveComponent(Entity e) {
        return RemoveComponentOfType(ComponentType::Of<T>(), e);
    }

    // The same two changes with the type erased, for command buffers and templates.
    bool AddComponentValue(Entity e, const ComponentValue& value);
    bool RemoveComponentOfType(ComponentType type, Entity e);

    // --- Templates --------------------------------------------------------------------

    // A new template with an id of its own, already carrying RenderLink{id}.
    EntityTemplate CreateTemplate();
    // The scene object a template was converted from, so a renderer can find the look of an
    // entity through its RenderLink. Reads as none once that object is gone.
    void LinkTemplateObject(int32_t templateId, const Object& object);
    const Object* TemplateObject(int32_t templateId) const;
    // Stores a copy of the value in the template (replacing one of the same type).
    template <class T>
    void AddToTemplate(EntityTemplate& tpl, const T& value = {}) {
        PutIntoTemplate(tpl, ComponentValue::Of(value));
    }
    // A new entity with copies of the template's components; Entity::Null() for the null template.
    Entity Instantiate(const EntityTemplate& tpl);

    // --- Passes and jobs --------------------------------------------------------------

    // Calls fn(entity, refs...) or fn(refs...) for every entity that has all of Access, in
    // the smallest storage's order. `const A` is read-only access. Structural changes made
    // inside the pass are held back until it ends; record them in a command buffer instead.
    template <class... Access, class Fn>
    void ForEach(Fn&& fn) {
        if (!OnOwnerThread("ForEach")) {
            return;
        }
        CompleteJobsConflictingWith<Access...>();
        PassScope pass(*this);
        Query<Access...> query = MakeQuery<Access...>();
        query.Run(0, query.Size(), fn);
    }

    // The same pass split over the worker threads; returns at once. fn may run on several
    // threads at the same time, each call on a different entity, and must touch nothing but
    // the components it is given. It waits first for jobs that write what it reads or touch
    // what it writes.
    template <class... Access, class Fn>
    JobHandle ScheduleParallel(Fn fn) {
        if (!OnOwnerThread("ScheduleParallel")) {
            return {};
        }
        if (passDepth_ > 0) {
            // A job beside a running pass would race it; inside a pass the work runs here.
            RunSerial<Access...>(fn);
            return {};
        }
        CompleteJobsConflictingWith<Access...>();
        Query<Access...> query = MakeQuery<Access...>();
        if (query.Size() == 0) {
            return {};
        }
        if (query.Size() <= kJobChunkSize) {
            // One chunk's worth: handing it to a worker costs more than doing it here.
            PassScope pass(*this);
            query.Run(0, query.Size(), fn);
            return {};
        }
        JobHandle handle = JobHandle::Start(
            query.Size(), kJobChunkSize,
            [query, fn = std::move(fn)](std::size_t begin, std::size_t end) { query.Run(begin, end, fn); });
        pending_.push_back({handle, AccessSet::Of<Access...>()});
        return handle;
    }

    // The serial twin of ScheduleParallel: the same pass, on this thread, finished on return.
    template <class... Access, class Fn>
    void RunSerial(Fn&& fn) {
        ForEach<Access...>(std::forward<Fn>(fn));
    }

    // Waits for every pending job.
    void CompleteAllJobs();
    bool HasPendingJobs() const { return !pending_.empty(); }

private:
    struct Slot {
        uint32_t version = 1;
        bool alive = false;
    };
    struct StorageEntry {
        ComponentType type;
        std::unique_ptr<ComponentStorageBase> storage;
    };
    struct PendingJob {
        JobHandle handle;
        AccessSet access;
    };
    // Marks a running pass; when the outermost ends, the held-back changes are made.
    class PassScope {
    public:
        explicit PassScope(EntityManager& manager) : manager_(manager) { ++manager_.passDepth_; }
        ~PassScope() { manager_.EndPass(); }
        PassScope(const PassScope&) = delete;
        PassScope& operator=(const PassScope&) = delete;

    private:
        EntityManager& manager_;
    };

    ComponentStorageBase* FindStorage(ComponentType type) const;
    std::unordered_map<int32_t, Ref<const Object>> templateObjects_;
    ComponentStorageBase& StorageFor(const ComponentValue& value);

    template <class T>
    ComponentStorage<T>* FindTypedStorage() const {
        return static_cast<ComponentStorage<T>*>(FindStorage(ComponentType::Of<T>()));
    }
    template <class T>
    T* FindValue(Entity e) const {
        ComponentStorage<T>* storage = FindTypedStorage<T>();
        return storage ? storage->Find(e) : nullptr;
    }
    template <class... Access>
    Query<Access...> MakeQuery() const {
        return Query<Access...>(FindTypedStorage<std::remove_const_t<Access>>()...);
    }

    template <class... Access>
    void CompleteJobsConflictingWith() {
        if (!pending_.empty()) {
            CompleteJobsConflictingWith(AccessSet::Of<Access...>());
        }
    }
    void CompleteJobsConflictingWith(const AccessSet& access);
    void CompleteJobsTouching(ComponentType type, bool write);

    // Guards a structural change: right thread, jobs finished. False: drop the change.
    bool BeginStructuralChange(const char* operation);
    bool OnOwnerThread(const char* operation) const;
    // True if the change was held back because a pass is running.
    bool DeferInsidePass(const char* operation);
    void EndPass();
    void PutIntoTemplate(EntityTemplate& tpl, ComponentValue value);

    void LogMissing(const char* operation, ComponentType type, Entity e, const char* outcome) const;
    static std::string Describe(Entity e);

    std::thread::id owner_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeIndices_;
    std::size_t liveCount_ = 0;
    std::vector<StorageEntry> storages_;
    std::vector<PendingJob> pending_;
    int32_t nextTemplateId_ = 0;
    int passDepth_ = 0;
    EntityCommandBuffer heldBack_;
    bool heldBackLogged_ = false;
};

}  // namespace platform::ecs
