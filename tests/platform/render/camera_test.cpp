/*
 * Checks that a camera's conversions between world, viewport and screen agree with each other,
 * with its matrices and with plain trigonometry. The fixture places one tagged camera in a tilted
 * pose and gives the Screen system a portrait size, from which the aspect follows. Tests either
 * send points there and back or compare them with hand-made values. The rest covers the lookup of
 * the main camera and the limits on lens settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/rotation.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "support/test_world.h"

namespace lancer::render {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // Turning the camera about all three axes makes a swapped axis or a wrong sign show up in the
  // round trips. The aspect is 1080 / 1920 = 0.5625.
  CameraTest() {
    engine::GameObject& object = world_.World().CreateObject("Main Camera");
    object.SetTag(Camera::kMainCameraTag);
    object.GetTransform().SetPosition({1, 2, -20});
    object.GetTransform().SetEulerAngles({10, -15, 5});
    camera_ = &object.AddComponent<Camera>();
    camera_->SetFieldOfView(50);
    world_.World().GetSystem<Screen>().SetSize(1080, 1920);
  }

  testing::TestWorld world_;
  Camera* camera_;
};

TEST_F(CameraTest, WorldScreenAndViewportConversionsRoundTrip) {
  for (glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(3, -4, 5), glm::vec3(-2, 7, -4.17f)}) {
    const glm::vec3 screen = camera_->WorldToScreenPoint(point);
    ExpectNear(camera_->ScreenToWorldPoint(screen), point);
    const glm::vec3 viewport = camera_->WorldToViewportPoint(point);
    ExpectNear(camera_->ViewportToWorldPoint(viewport), point);
    EXPECT_NEAR(screen.x, viewport.x * 1080, 1e-2f);
    // Screen z is the depth along the view axis, not the straight distance to the camera;
    // ScreenToWorldPoint needs it to find the way back.
    EXPECT_NEAR(screen.z, glm::dot(point - glm::vec3(1, 2, -20), camera_->Forward()), 1e-3f);
  }
}

TEST_F(CameraTest, AxesAndViewportEdgesFollowFieldOfViewAndAspect) {
  camera_->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
  ExpectNear(camera_->Forward(), {0, 0, 1});
  ExpectNear(camera_->Up(), {0, 1, 0});
  // The top edge of the view at distance d lies d * tan(fov/2) above the axis; the right edge that times
  // the aspect to the right.
  const float d = 10;
  // Half of the 50 degree field of view: 10 * tan(25) is about 4.66 upwards, and times 0.5625
  // about 2.62 to the right.
  const float halfHeight = d * std::tan(glm::radians(25.0f));
  ExpectNear(camera_->ViewportToWorldPoint({0.5f, 1, d}), glm::vec3(1, 2 + halfHeight, -20 + d));
  ExpectNear(camera_->ViewportToWorldPoint({1, 0.5f, d}),
             glm::vec3(1 + halfHeight * 1080 / 1920, 2, -20 + d));
  ExpectNear(camera_->WorldToScreenPoint({1, 2, 0}), {540, 960, 20});
}

TEST_F(CameraTest, ScreenRayStartsOnNearPlaneAndPassesThroughThePoint) {
  const glm::vec3 target{3, -1, 2};
  const glm::vec3 screen = camera_->WorldToScreenPoint(target);
  const Ray ray = camera_->ScreenPointToRay(screen);
  EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
  EXPECT_NEAR(glm::dot(ray.origin - camera_->GetTransform().Position(), camera_->Forward()),
              camera_->NearClipPlane(), 1e-4f);
  // The direction has unit length, so this dot product is the distance to the point on the ray
  // nearest the target. If the ray missed the target, GetPoint would land beside it.
  const float along = glm::dot(target - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), target);
}

TEST_F(CameraTest, MatricesProjectLikeTheViewportConversion) {
  const glm::vec3 point{2, 3, 4};
  const glm::vec4 clip = camera_->ProjectionMatrix() * camera_->ViewMatrix() * glm::vec4(point, 1);
  const glm::vec3 viewport = camera_->WorldToViewportPoint(point);
  EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
  EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
  // Clip w carries the view depth, which is why dividing by it gives the perspective and why it
  // equals viewport z.
  EXPECT_NEAR(clip.w, viewport.z, 1e-3f);
}

TEST_F(CameraTest, MainCameraIsTheFirstLiveOneTaggedMainCamera) {
  engine::World& world = world_.World();
  engine::GameObject& untagged = world.CreateObject("Other");
  untagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), camera_);

  // The untagged camera is still live, so null shows that it is not used as a substitute.
  camera_->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  camera_->SetEnabled(true);
  world.Destroy(camera_->GetGameObject());
  world_.StepFrames(1);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST_F(CameraTest, ClipPlanesAndFieldOfViewStayUsable) {
  // The angle is held within 1 to 179 degrees, since the tangent of its half is zero at 0 and has
  // no finite value at 180.
  camera_->SetFieldOfView(0);
  EXPECT_FLOAT_EQ(camera_->FieldOfView(), 1);
  camera_->SetFieldOfView(500);
  EXPECT_FLOAT_EQ(camera_->FieldOfView(), 179);
  camera_->SetFarClipPlane(0.1f);
  EXPECT_GT(camera_->FarClipPlane(), camera_->NearClipPlane());
  world_.World().GetSystem<Screen>().SetSize(0, 0);
  EXPECT_FLOAT_EQ(camera_->Aspect(), 1);
}

}  // namespace
}  // namespace lancer::render
