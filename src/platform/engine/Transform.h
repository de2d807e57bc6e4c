// Transform: where a scene object sits, relative to its parent: local position, rotation and
// scale, with world position read and written through the parent chain.
#pragma once

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    Object& GetObject() const { return owner_; }
    Transform* Parent() const { return parent_; }
    const std::vector<Transform*>& Children() const { return children_; }
    // Keeps the local values (like parenting a freshly made object), not the world pose.
    void SetParent(Transform* parent);
    // Moves this object to the front or back of its parent's children (their order is the
    // order on screen of a list). Nothing happens without a parent.
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // Puts all of the children in the given order at once (a sorted list of thousands of rows,
    // where moving each to an end would cost a search and a shift per row). False, changing
    // nothing, unless `order` holds each child exactly once.
    bool SetChildOrder(const std::vector<Transform*>& order);
    // Unhooks every child at once, each then without a parent (an object going away).
    void ReleaseChildren();

    glm::mat4 LocalToWorld() const;
    glm::vec3 WorldPosition() const;
    void SetWorldPosition(const glm::vec3& world);
    glm::quat WorldRotation() const;
    glm::vec3 LossyScale() const;

private:
    void DetachFromParent();

    Object& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace platform
