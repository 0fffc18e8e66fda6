#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.

#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/rotation.h"

namespace lancer::engine {

class GameObject;

enum class Space { kSelf, kWorld };

/// Every GameObject owns exactly one Transform, which lives and dies with it. World values are computed
/// from the parent chain when first read after a change here or above, and kept until the next one.
/// Main thread only.
class Transform final : public Object {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& GetGameObject() const { return *owner_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 position) {
    localPosition_ = position;
    Invalidate();
  }
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat rotation) {
    localRotation_ = glm::normalize(rotation);
    Invalidate();
  }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 scale) {
    localScale_ = scale;
    Invalidate();
  }
  /// Local rotation as Euler angles in degrees, each in [0, 360).
  glm::vec3 LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
  void SetLocalEulerAngles(glm::vec3 degrees) {
    localRotation_ = Euler(degrees);
    Invalidate();
  }

  glm::vec3 Position() const;
  void SetPosition(glm::vec3 position);
  glm::quat Rotation() const;
  void SetRotation(glm::quat rotation);
  /// World rotation as Euler angles in degrees, each in [0, 360).
  glm::vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
  void SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
  /// World scale as the product of the local scales (exact without rotated non-uniform parents).
  glm::vec3 LossyScale() const;

  glm::vec3 Right() const { return Rotation() * kRight; }
  glm::vec3 Up() const { return Rotation() * kUp; }
  glm::vec3 Forward() const { return Rotation() * kForward; }

  /// Turns so that Forward() points at `worldPoint`, with Up() as close to `worldUp` as it can be.
  void LookAt(glm::vec3 worldPoint, glm::vec3 worldUp = kUp);
  /// Rotates by Euler angles in degrees, about local axes (kSelf) or world axes (kWorld).
  void Rotate(glm::vec3 eulerDegrees, Space space = Space::kSelf);
  /// Moves by `offset`, given in local axes (kSelf) or world axes (kWorld).
  void Translate(glm::vec3 offset, Space space = Space::kSelf);

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 localPoint) const;
  glm::vec3 InverseTransformPoint(glm::vec3 worldPoint) const;
  /// Rotates a direction from local to world axes (no scale).
  glm::vec3 TransformDirection(glm::vec3 localDirection) const { return Rotation() * localDirection; }
  glm::vec3 InverseTransformDirection(glm::vec3 worldDirection) const;

  Transform* Parent() const { return parent_; }
  Transform& Root();
  /// Re-parents under `parent` (nullptr: the scene root). With `keepWorldPlacement` the world position,
  /// rotation and scale stay as they were; otherwise the local values do. Refused (with an error logged)
  /// when `parent` is this transform or one of its descendants, or belongs to another world.
  void SetParent(Transform* parent, bool keepWorldPlacement = true);
  bool IsChildOf(const Transform& ancestor) const;

  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform& Child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
  const std::vector<Transform*>& Children() const { return children_; }
  /// Descendant by name, or by a path of names separated by '/' ("Body/Head"); nullptr if none.
  Transform* Find(std::string_view path) const;
  int SiblingIndex() const;

 private:
  friend class GameObject;
  friend class World;

  void DetachFromParent();
  // Drops the world values kept here and below. A transform whose values are kept has its ancestors'
  // kept too, so a transform without them has none kept below it and the walk stops there.
  void Invalidate() {
    if (!worldKept_) return;
    worldKept_ = false;
    for (Transform* child : children_) child->Invalidate();
  }
  void KeepWorld() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  // World values as of the last read (see Invalidate).
  mutable bool worldKept_ = false;
  mutable glm::vec3 worldPosition_{0, 0, 0};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 worldScale_{1, 1, 1};
};

}  // namespace lancer::engine
