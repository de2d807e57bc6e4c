// EntityManager: entity slots, storages, job bookkeeping and the guards that keep passes,
// jobs and structural changes from stepping on each other. Depends on the engine's Log.
// The pass and job templates live in the header.
#include "platform/ecs/EntityManager.h"

#include <algorithm>

#include "platform/ecs/RenderLink.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace platform::ecs {

// The constructing thread becomes the owner; OnOwnerThread refuses structural changes from any
// other.
EntityManager::EntityManager() : owner_(std::this_thread::get_id()) {}

EntityManager::~EntityManager() {
    // Jobs hold pointers into the storages, which are about to go.
    for (PendingJob& job : pending_) {
        // Waits on each handle directly, since CompleteAllJobs would return without waiting if the
        // destructor ran on another thread.
        job.handle.Complete();
    }
}

// --- Entities -------------------------------------------------------------------------

Entity EntityManager::CreateEntity() {
    // Only the slots change, which no pass walks, so creation is immediate even inside a
    // pass. It still waits for jobs like every structural change: one rule, no exceptions.
    if (!BeginStructuralChange("CreateEntity")) {
        return Entity::Null();
    }
    uint32_t index = 0;
    // Freed indices are reused first, last freed first. DestroyEntity has already moved the slot
    // to its next version, so the new handle differs from the old one.
    if (!freeIndices_.empty()) {
        index = freeIndices_.back();
        freeIndices_.pop_back();
    } else if (slots_.size() < Entity::kNullIndex) {
        // The size test above keeps the highest index handed out one below kNullIndex, so no live
        // entity can equal Null().
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        platform::Log::Write("EntityManager: CreateEntity found no free entity index; no entity made");
        return Entity::Null();
    }
    Slot& slot = slots_[index];
    slot.alive = true;
    ++liveCount_;
    return Entity{index, slot.version};
}

// True means the destruction was accepted: inside a pass it is only recorded, and the entity still
// exists until EndPass plays it back.
bool EntityManager::DestroyEntity(Entity e) {
    if (!Exists(e) || !BeginStructuralChange("DestroyEntity")) {
        return false;
    }
    if (DeferInsidePass("DestroyEntity")) {
        heldBack_.DestroyEntity(e);
        return true;
    }
    // Tries every storage, because no list is kept of which components an entity has; Remove does
    // nothing where the entity is absent.
    for (StorageEntry& entry : storages_) {
        entry.storage->Remove(e);
    }
    Slot& slot = slots_[e.index];
    slot.alive = false;
    // A new version for the next entity on this index; 0 is skipped so that a default
    // version never names a live entity.
    slot.version = slot.version + 1 == 0 ? 1 : slot.version + 1;
    // Destroying 5:3 leaves slot 5 at version 4, so the next entity made on it is 5:4 and the old
    // handle fails Exists.
    freeIndices_.push_back(e.index);
    --liveCount_;
    return true;
}

bool EntityManager::Exists(Entity e) const {
    return e.index < slots_.size() && slots_[e.index].alive && slots_[e.index].version == e.version;
}

// --- Components -----------------------------------------------------------------------

bool EntityManager::AddComponentValue(Entity e, const ComponentValue& value) {
    // An empty value must stop here: its MakeStorage gives nullptr, which StorageFor would
    // dereference.
    if (value.IsEmpty() || !BeginStructuralChange("AddComponent")) {
        return false;
    }
    if (!Exists(e)) {
        LogMissing("AddComponent", value.Type(), e, "nothing added");
        return false;
    }
    if (DeferInsidePass("AddComponent")) {
        heldBack_.AddComponentValue(e, value);
        return true;
    }
    value.AddTo(StorageFor(value), e);
    return true;
}

bool EntityManager::RemoveComponentOfType(ComponentType type, Entity e) {
    // A missing component returns false before the wait for jobs, so a removal that changes
    // nothing costs no synchronisation.
    ComponentStorageBase* storage = FindStorage(type);
    if (storage == nullptr || !storage->Has(e) || !BeginStructuralChange("RemoveComponent")) {
        return false;
    }
    if (DeferInsidePass("RemoveComponent")) {
        heldBack_.RemoveComponentOfType(type, e);
        return true;
    }
    return storage->Remove(e);
}

ComponentStorageBase* EntityManager::FindStorage(ComponentType type) const {
    for (const StorageEntry& entry : storages_) {
        if (entry.type == type) {
            return entry.storage.get();
        }
    }
    return nullptr;
}

ComponentStorageBase& EntityManager::StorageFor(const ComponentValue& value) {
    if (ComponentStorageBase* storage = FindStorage(value.Type())) {
        return *storage;
    }
    // The first value of a type creates its storage. The entries own storages by pointer, so a
    // storage keeps its address when this list grows.
    storages_.push_back({value.Type(), value.MakeStorage()});
    return *storages_.back().storage;
}

// --- Templates ------------------------------------------------------------------------

EntityTemplate EntityManager::CreateTemplate() {
    EntityTemplate tpl(nextTemplateId_++);
    // Every template starts with its own id in a RenderLink, which Instantiate copies to the
    // entity with the other components; TemplateObject resolves such an id.
    tpl.Put(ComponentValue::Of(RenderLink{tpl.Id()}));
    return tpl;
}

void EntityManager::PutIntoTemplate(EntityTemplate& tpl, ComponentValue value) {
    if (tpl.IsNull()) {
        platform::Log::Write("EntityManager: AddToTemplate<" + value.Type().Name() +
                             "> on the null template; nothing stored");
        return;
    }
    tpl.Put(std::move(value));
}

void EntityManager::LinkTemplateObject(int32_t templateId, const Object& object) {
    // Linking an id again replaces its earlier object.
    templateObjects_[templateId] = &object;
}

const Object* EntityManager::TemplateObject(int32_t templateId) const {
    auto it = templateObjects_.find(templateId);
    return it == templateObjects_.end() ? nullptr : it->second.Get();
}

Entity EntityManager::Instantiate(const EntityTemplate& tpl) {
    if (tpl.IsNull()) {
        return Entity::Null();
    }
    // Inside a pass the entity is made at once but its components are held back, so the returned
    // handle has none of them until the outermost pass ends.
    const Entity e = CreateEntity();
    for (const ComponentValue& value : tpl.Components()) {
        AddComponentValue(e, value);
    }
    return e;
}

// --- Jobs and guards ------------------------------------------------------------------

void EntityManager::CompleteAllJobs() {
    if (!OnOwnerThread("CompleteAllJobs")) {
        return;
    }
    // Taken out first: a job's failure line must not meet a half-cleared list.
    std::vector<PendingJob> jobs;
    jobs.swap(pending_);
    for (PendingJob& job : jobs) {
        job.handle.Complete();
    }
}

void EntityManager::CompleteJobsConflictingWith(const AccessSet& access) {
    auto finished = [&access](PendingJob& job) {
        // Finished jobs are dropped even without a conflict, which keeps the list short. A running
        // job that only reads Translation stays pending for a pass that reads it, but is waited
        // for when the pass writes it.
        if (job.handle.IsCompleted() || job.access.ConflictsWith(access)) {
            job.handle.Complete();
            return true;
        }
        return false;
    };
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), finished), pending_.end());
}

void EntityManager::CompleteJobsTouching(ComponentType type, bool write) {
    if (pending_.empty()) {
        return;
    }
    AccessSet access;
    if (write) {
        access.AddWrite(type);
    } else {
        access.AddRead(type);
    }
    CompleteJobsConflictingWith(access);
}

// Callers run this before touching slots or storages, and before DeferInsidePass, so even a change
// that is then held back waits for all pending jobs.
bool EntityManager::BeginStructuralChange(const char* operation) {
    if (!OnOwnerThread(operation)) {
        return false;
    }
    // A job walks the storages' arrays; they must not grow or shrink under it.
    CompleteAllJobs();
    return true;
}

bool EntityManager::OnOwnerThread(const char* operation) const {
    if (std::this_thread::get_id() == owner_) {
        return true;
    }
    platform::Log::Write(std::string("EntityManager: ") + operation +
                         " called off the thread that owns the entities; ignored");
    return false;
}

// True tells the caller to record the command in heldBack_ instead of making the change. The log
// line appears once per outermost pass, however many changes are held back.
bool EntityManager::DeferInsidePass(const char* operation) {
    if (passDepth_ == 0) {
        return false;
    }
    if (!heldBackLogged_) {
        heldBackLogged_ = true;
        platform::Log::Write(std::string("EntityManager: ") + operation +
                             " inside a pass; held back until the pass ends (use an EntityCommandBuffer)");
    }
    return true;
}

void EntityManager::EndPass() {
    // With nested passes, depth 2 to 1 returns here and only 1 to 0 plays the commands. Playback
    // calls the same public methods, so at a depth above 0 they would just be held back again.
    if (--passDepth_ > 0) {
        return;
    }
    heldBackLogged_ = false;
    if (!heldBack_.Empty()) {
        heldBack_.Playback(*this);
    }
}

void EntityManager::LogMissing(const char* operation, ComponentType type, Entity e, const char* outcome) const {
    // Tells a dead or stale handle from a live entity that lacks the component.
    const std::string what = Exists(e) ? "which has no " + type.Name() : "which does not exist";
    platform::Log::Write(std::string("EntityManager: ") + operation + "<" + type.Name() + "> on entity " + Describe(e) +
                         ", " + what + "; " + outcome);
}

std::string EntityManager::Describe(Entity e) {
    if (e.IsNull()) {
        return "Null";
    }
    return std::to_string(e.index) + ":" + std::to_string(e.version);
}

}  // namespace platform::ecs
