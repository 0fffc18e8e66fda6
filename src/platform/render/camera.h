#pragma once
// A perspective camera: what part of the world the screen shows, and conversions between world,
// viewport and screen points.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/render/material.h"

namespace lancer::engine {
class World;
}

namespace lancer::render {

/// A ray in world space; `direction` has unit length.
struct Ray {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// Looks along its object's forward axis (+z) with its up axis (+y) up; the object's scale is ignored.
/// Viewport points run 0..1 from the bottom-left corner; screen points are pixels of the world's Screen,
/// from the bottom-left corner; the z of either is the distance in world units in front of the camera,
/// along its forward axis. Registered with the world's RenderScene from Awake to OnDestroy. Main thread
/// only.
class Camera final : public engine::Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  /// The first live camera on an object tagged "MainCamera", in the order cameras woke; nullptr if none.
  static Camera* Main(engine::World& world);

  /// Vertical field of view in degrees, kept within [1, 179].
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  /// Clip distances in world units; far is kept beyond near.
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }
  void SetNearClipPlane(float distance);
  void SetFarClipPlane(float distance);
  Color ClearColor() const { return clearColor_; }
  void SetClearColor(Color color) { clearColor_ = color; }

  /// Width over height of the world's Screen.
  float Aspect() const;
  /// Pixel size of the world's Screen.
  glm::vec2 ScreenSize() const;

  glm::vec3 Forward() const;
  glm::vec3 Up() const;

  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  /// From the near plane through the screen point (pixels; z ignored).
  Ray ScreenPointToRay(glm::vec3 screen) const;
  Ray ViewportPointToRay(glm::vec3 viewport) const;

  /// For a graphics front end (right-handed eye space looking down -z, clip depth -1..1): world to eye.
  glm::mat4 ViewMatrix() const;
  /// Eye to clip, with this camera's field of view, aspect and clip planes.
  glm::mat4 ProjectionMatrix() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  /// Direction in camera space (z = 1) through a viewport point.
  glm::vec3 ViewportDirection(glm::vec2 viewport) const;

  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  Color clearColor_{0.19f, 0.3f, 0.47f, 1};
};

}  // namespace lancer::render
