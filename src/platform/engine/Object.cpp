/*
 * Ties a scene object's components, its place in the tree and its active flag together. An object
 * is active in the hierarchy when its own flag and those of its ancestors are set, so a changed
 * flag is passed down through children whose own flag is on. A behaviour is registered when added,
 * and gets Awake then or from a later SetActive.
 */
#include "platform/engine/Object.h"

#include "platform/engine/Engine.h"

namespace platform {

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Expired before the members are destroyed, so every Ref to this object or its components
    // already reads empty while the components' destructors run.
    life_.Expire();
    for (auto& c : components_) c->Life().Expire();
    // At once, not child by child: a list of 50,000 rows would cost a search of them per row.
    transform_.ReleaseChildren();
    // The parent's child list holds a raw pointer to transform_, which would dangle if it stayed
    // there.
    transform_.SetParent(nullptr);
}

Object* Object::Parent() const {
    Transform* p = transform_.Parent();
    return p ? &p->GetObject() : nullptr;
}

bool Object::ActiveInHierarchy() const {
    for (const Object* o = this; o; o = o->Parent()) {
        if (!o->active_) return false;
    }
    return true;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    const Object* parent = Parent();
    const bool parentActive = !parent || parent->ActiveInHierarchy();
    active_ = active;
    if (!parentActive) return;  // nothing changes in the hierarchy
    // Notify goes first because it reaches only awoken behaviours; one woken by the next call gets
    // no OnEnable from here.
    if (active) {
        NotifyActivation(true);
        WakeBehaviours();
    } else {
        NotifyActivation(false);
    }
}

void Object::NotifyActivation(bool active) {
    for (auto& c : components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) {
            if (active) {
                b->OnEnable();
            } else {
                b->OnDisable();
            }
        }
    }
    for (Transform* child : transform_.Children()) {
        Object& o = child->GetObject();
        if (o.active_) o.NotifyActivation(active);
    }
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
}

void Object::Register(Behaviour& behaviour) {
    engine_.RegisterBehaviour(behaviour);
    if (ActiveInHierarchy()) {
        behaviour.awoken_ = true;
        behaviour.Awake();
    }
}

void Object::WakeBehaviours() {
    for (auto& c : components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->awoken_) {
            // Set before the call, so that a nested walk started from Awake does not wake it
            // twice.
            b->awoken_ = true;
            b->Awake();
        }
    }
    for (Transform* child : transform_.Children()) {
        Object& o = child->GetObject();
        if (o.active_) o.WakeBehaviours();
    }
}

}  // namespace platform
