/*
 * Maps points between world, viewport and screen space for a perspective camera, and supplies its
 * view and projection matrices. World points go through the camera's inverse rotation and a divide
 * by depth; the way back starts from ViewportDirection. The screen versions only scale by the
 * pixel size around the viewport ones. Awake and OnDestroy bracket the camera's place in the
 * RenderScene, which is where Main searches.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/render_scene.h"
#include "platform/render/screen.h"

namespace lancer::render {

Camera* Camera::Main(engine::World& world) {
  for (Camera* camera : world.GetSystem<RenderScene>().Cameras()) {
    if (camera->IsActiveAndEnabled() && camera->GetGameObject().CompareTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

void Camera::SetFieldOfView(float degrees) {
  // NaN would pass through std::clamp, so a non-finite value leaves the old angle in place.
  if (!std::isfinite(degrees)) return;
  fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetNearClipPlane(float distance) {
  near_ = std::max(distance, 1e-4f);
  // Near wins over far: setting near to 2000 with far at 1000 moves far to 2002. Lowering near
  // again does not bring far back.
  far_ = std::max(far_, near_ * 1.001f);
}

void Camera::SetFarClipPlane(float distance) {
  far_ = std::max(distance, near_ * 1.001f);
}

float Camera::Aspect() const {
  return GetWorld().GetSystem<Screen>().Aspect();
}

glm::vec2 Camera::ScreenSize() const {
  const Screen& screen = GetWorld().GetSystem<Screen>();
  return {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
}

glm::vec3 Camera::Forward() const {
  return GetTransform().Forward();
}

glm::vec3 Camera::Up() const {
  return GetTransform().Up();
}

glm::vec3 Camera::ViewportDirection(glm::vec2 viewport) const {
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // Moves 0..1 to -1..1 with the centre at 0. At 60 degrees and aspect 2, viewport (1, 0.5) gives
  // (1.155, 0, 1).
  const glm::vec2 ndc = viewport * 2.0f - 1.0f;
  return {ndc.x * tanHalf * Aspect(), ndc.y * tanHalf, 1};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
  const engine::Transform& t = GetTransform();
  const glm::vec3 v = glm::inverse(t.Rotation()) * (world - t.Position());
  const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
  // A point in the camera's plane has no projection; keep it finite and far off-screen.
  const float depth = std::abs(v.z) < 1e-6f ? (v.z < 0 ? -1e-6f : 1e-6f) : v.z;
  const glm::vec2 ndc{v.x / (depth * tanHalf * Aspect()), v.y / (depth * tanHalf)};
  // Returns the true depth, not the adjusted one. A negative z marks a point behind the camera,
  // whose x and y come out mirrored through the centre.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
  const engine::Transform& t = GetTransform();
  // The direction has z = 1 and is not normalised, so scaling it by viewport.z gives depth along
  // the forward axis, not distance along the ray.
  return t.Position() + t.Rotation() * (ViewportDirection(glm::vec2(viewport)) * viewport.z);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
  const glm::vec3 viewport = WorldToViewportPoint(world);
  const glm::vec2 size = ScreenSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
  const glm::vec2 size = ScreenSize();
  return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ViewportPointToRay(glm::vec3 viewport) const {
  const engine::Transform& t = GetTransform();
  const glm::vec3 direction = t.Rotation() * ViewportDirection(glm::vec2(viewport));
  // The origin uses the unnormalised direction to land on the flat near plane; a unit vector would
  // fall short of it off-centre.
  return {t.Position() + direction * near_, glm::normalize(direction)};
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const {
  const glm::vec2 size = ScreenSize();
  return ViewportPointToRay({screen.x / size.x, screen.y / size.y, 0});
}

glm::mat4 Camera::ViewMatrix() const {
  const engine::Transform& t = GetTransform();
  const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation());
  // The camera looks along +z but eye space along -z, so z is flipped after the inverse: a point 5
  // ahead gets eye z = -5.
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

void Camera::Awake() {
  GetWorld().GetSystem<RenderScene>().Add(*this);
}

void Camera::OnDestroy() {
  GetWorld().GetSystem<RenderScene>().Remove(*this);
}

}  // namespace lancer::render
