// Component: a piece of behaviour or data attached to a scene object. Plain data components
// (labels, images, audio sources) derive from this; scripted ones from Behaviour.
#pragma once

#include "platform/engine/Ref.h"

namespace platform {

class Object;
class Transform;
class Engine;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    Transform& GetTransform() const;
    Engine& GetEngine() const;
    const LifeToken& Life() const { return life_; }
    LifeToken& Life() { return life_; }

private:
    friend class Object;
    Object* object_ = nullptr;
    LifeToken life_;
};

}  // namespace platform
