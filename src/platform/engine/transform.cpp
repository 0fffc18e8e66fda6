/*
 * Places a transform in the world by combining its local values with those of its parents. Only
 * the local values are authoritative: setters taking world values convert them into the parent's
 * space, store the result and invalidate, while world reads on a child go through KeepWorld, which
 * refills the kept values on demand. Re-parenting ties the two together, since it may have to
 * rewrite the local values to hold the world placement still.
 */
#include "platform/engine/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/log/log.h"

namespace lancer::engine {

// The same arithmetic as walking the chain on every read, so kept values equal fresh ones to the bit.
void Transform::KeepWorld() const {
  if (worldKept_) return;
  if (parent_) {
    // The parent goes first because its kept rotation and scale are read directly below. It also
    // upholds the rule Invalidate relies on: kept values here imply kept values in every ancestor.
    parent_->KeepWorld();
    worldPosition_ = parent_->TransformPoint(localPosition_);
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldKept_ = true;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1), localScale_);
  return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  KeepWorld();
  return worldPosition_;
}

void Transform::SetPosition(glm::vec3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  Invalidate();
}

glm::quat Transform::Rotation() const {
  if (!parent_) return localRotation_;
  KeepWorld();
  return worldRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
  rotation = glm::normalize(rotation);
  // World rotation is parent times local, so the local part is the parent's inverse times the
  // wanted world rotation.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * rotation) : rotation;
  Invalidate();
}

glm::vec3 Transform::LossyScale() const {
  if (!parent_) return localScale_;
  KeepWorld();
  return worldScale_;
}

// Point conversions walk the parent chain with scale, rotation and translation instead of building and
// inverting matrices.
glm::vec3 Transform::TransformPoint(glm::vec3 localPoint) const {
  // Scale, then rotate, then move: with position x = 1, scale 2 and no rotation, local x = 3
  // becomes 7.
  const glm::vec3 inParent = localPosition_ + localRotation_ * (localScale_ * localPoint);
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
  const glm::vec3 inParent = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
  // Undoes TransformPoint in reverse order, outermost parent first. The conjugate equals the
  // inverse only for a unit quaternion.
  const glm::vec3 unrotated = glm::conjugate(localRotation_) * (inParent - localPosition_);
  // An axis scaled to 0 has no inverse, so it yields 0 instead of infinity or NaN.
  auto divide = [](float value, float scale) { return scale != 0 ? value / scale : 0.0f; };
  return {divide(unrotated.x, localScale_.x), divide(unrotated.y, localScale_.y),
          divide(unrotated.z, localScale_.z)};
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 worldDirection) const {
  return glm::inverse(Rotation()) * worldDirection;
}

void Transform::LookAt(glm::vec3 worldPoint, glm::vec3 worldUp) {
  const glm::vec3 direction = worldPoint - Position();
  // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
  // is.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
  const glm::quat turn = Euler(eulerDegrees);
  if (space == Space::kSelf) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Translate(glm::vec3 offset, Space space) {
  SetPosition(Position() + (space == Space::kSelf ? TransformDirection(offset) : offset));
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
  if (parent == parent_) return;
  // IsChildOf counts the transform itself, so this also refuses self-parenting. A cycle would make
  // the parent walks endless.
  if (parent && (parent->IsChildOf(*this) || &parent->GetGameObject().GetWorld() != &owner_->GetWorld())) {
    log::Error("Cannot parent '" + owner_->Name() + "' under '" + parent->GetGameObject().Name() +
               "': it is the object itself, one of its children, or in another world");
    return;
  }
  // Read before detaching, which clears the parent these values depend on.
  const glm::vec3 worldPosition = Position();
  const glm::quat worldRotation = Rotation();
  const glm::vec3 worldScale = LossyScale();

  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);

  if (keepWorldPlacement) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1);
    // World scale 6 under a parent scale of 2 gives local 3; a parent axis of 0 cannot be divided
    // out, so the world scale is taken as is.
    localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                            parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                            parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
  }
  // Needed even after the setters above, as the scale was written directly, and a former root
  // keeping its local values has not been invalidated yet.
  Invalidate();
  // Comes last because a change of active state can run component hooks, which should see the
  // finished placement.
  owner_->GetWorld().OnParentChanged(*owner_);
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
  Invalidate();
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_->Name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // A failed branch does not end the search: for "Body/Head", a first Body without a Head gives
    // way to the next sibling named Body.
    if (Transform* found = child->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

}  // namespace lancer::engine
