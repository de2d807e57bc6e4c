/*
 * Keeps a tree of transforms linked by non-owning pointers in both directions, and works out world
 * values by climbing the parent chain on every call, with nothing cached. A child's parent pointer
 * and its entry in the parent's list must change together; the sibling calls rely on that when
 * they search the list for themselves.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

void Transform::SetParent(Transform* parent) {
    // Being its own parent would make the climb in LocalToWorld endless.
    if (parent == parent_ || parent == this) return;
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto self = std::find(siblings.begin(), siblings.end(), this);
    // Rotating keeps the others in order: a, b, self, c becomes self, a, b, c.
    std::rotate(siblings.begin(), self, self + 1);
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto self = std::find(siblings.begin(), siblings.end(), this);
    std::rotate(self, self + 1, siblings.end());
}

bool Transform::SetChildOrder(const std::vector<Transform*>& order) {
    if (order.size() != children_.size()) return false;
    std::vector<Transform*> given = order;
    std::vector<Transform*> held = children_;
    std::sort(given.begin(), given.end());
    std::sort(held.begin(), held.end());
    // Comparing sorted copies also catches duplicates: a, a, b has the size of a, b, c but differs
    // from it.
    if (given != held) return false;
    children_ = order;
    return true;
}

void Transform::ReleaseChildren() {
    // Set directly, since SetParent would erase from children_ during this loop.
    for (Transform* child : children_) child->parent_ = nullptr;
    children_.clear();
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

glm::mat4 Transform::LocalToWorld() const {
    // Applied right to left: scale, rotation, translation. With scale 2 and position x 5, a point
    // at x 1 lands at 7.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(glm::mat4(1.0f), localScale);
    return parent_ ? parent_->LocalToWorld() * local : local;
}

glm::vec3 Transform::WorldPosition() const {
    if (!parent_) return localPosition;
    return glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetWorldPosition(const glm::vec3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // With an unrotated parent at x 10 and scale 2, world x 14 is stored as local x 2.
    localPosition = glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::WorldRotation() const {
    return parent_ ? parent_->WorldRotation() * localRotation : localRotation;
}

glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale : localScale; }

}  // namespace platform
