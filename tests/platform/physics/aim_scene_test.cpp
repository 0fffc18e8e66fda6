/*
 * Holds the physics world's ray queries to an exact slab test over the same boxes. The fixture
 * loads the level, names the layers, builds one object per box and keeps the loaded scene, so a
 * test can put the same ray to the built world and to the plain box list. A separate test first
 * compares the level files byte for byte, because expected counts stored in one copy say nothing
 * about another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/physics/aim_scene.h"
#include "support/test_world.h"

namespace lancer::physics {
namespace {

// Binary mode keeps line endings as they are, so they count as differences. A file that cannot be
// opened gives an empty string.
std::string Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AimSceneCopies, TheTestAndBenchmarkCopiesMatchTheSharedOriginal) {
  const std::filesystem::path bench = std::filesystem::path(LANCER_BENCH_FIXTURE_DIR) / "aim_scene.json";
  ASSERT_TRUE(std::filesystem::is_regular_file(bench)) << bench;
  EXPECT_EQ(Bytes(bench), Bytes(aim_scene::FixturePath())) << "the tests' and the benchmark's copies differ";
  const std::filesystem::path shared = std::filesystem::path(LANCER_SHARED_ORIGINAL_DIR) / "aim_scene.json";
  // Skips only now, so the first two copies are compared even where the original is not available.
  if (!std::filesystem::exists(shared)) GTEST_SKIP() << "no shared original at " << shared;
  EXPECT_EQ(Bytes(bench), Bytes(shared)) << "bench/fixtures/aim_scene.json is out of date";
}

class AimScene : public ::testing::Test {
 protected:
  void SetUp() override {
    auto scene = aim_scene::Load();
    // A skip in SetUp also skips the test body, so no test sees the null physics_.
    if (!scene) GTEST_SKIP() << "fixture not found: " << aim_scene::FixturePath();
    scene_ = std::move(*scene);
    layers_ = aim_scene::NameLayers();
    aim_scene::Build(world_.World(), scene_);
    physics_ = &PhysicsWorld::Of(world_.World());
  }

  testing::TestWorld world_;
  aim_scene::Scene scene_;
  aim_scene::Layers layers_{};
  // Borrowed from world_, which owns it.
  PhysicsWorld* physics_ = nullptr;
};

TEST_F(AimScene, TraceMakesTheFixturesLegsAndHitsAndEndsWhereBruteForceEnds) {
  std::vector<RaycastHit> scratch;
  const auto traced = aim_scene::TraceWorld(*physics_, scene_, layers_, scratch);
  const auto reference = aim_scene::TraceBrute(scene_, layers_);
  EXPECT_EQ(traced.legs, scene_.expectedLegs);
  EXPECT_EQ(traced.hits, scene_.expectedHits);
  EXPECT_EQ(reference.legs, scene_.expectedLegs);
  EXPECT_EQ(reference.hits, scene_.expectedHits);
  // The ends are compared with a tolerance, since rounding adds up over the reflections.
  EXPECT_LT(glm::length(traced.end - reference.end), 1e-4f);
}

TEST_F(AimScene, RandomRaysAgreeWithBruteForce) {
  std::mt19937 random(42);
  // The boxes reach from z = -1 to 1, so some origins lie in front of or behind them. An origin
  // inside a box is no hit on that box.
  std::uniform_real_distribution<float> x(-52.0f, 52.0f), y(-2.0f, 62.0f), z(-1.5f, 1.5f),
      angle(0.0f, 6.2831853f), tilt(-0.2f, 0.2f);
  int hits = 0;
  for (int i = 0; i < 10000; ++i) {
    const float a = angle(random);
    // Every fourth ray leaves the plane a little, so box faces in z get their share.
    const glm::vec3 origin(x(random), y(random), i % 4 == 0 ? z(random) : 0.0f);
    const glm::vec3 direction =
        glm::normalize(glm::vec3(std::cos(a), std::sin(a), i % 4 == 0 ? tilt(random) : 0));
    RaycastHit hit;
    const bool found = physics_->Raycast(origin, direction, hit, 100.0f);
    const auto expected = aim_scene::BruteClosest(scene_.boxes, origin, direction, 100.0f, 0xffffffffu);
    ASSERT_EQ(found, expected.box >= 0) << "ray " << i;
    if (!found) continue;
    ++hits;
    const auto* object = &hit.collider->GetGameObject();
    // Build names objects by box index, so the name also checks ties: at equal distance the lower
    // index must win.
    ASSERT_EQ(object->Name(), "box" + std::to_string(expected.box)) << "ray " << i;
    ASSERT_NEAR(hit.distance, expected.distance, 1e-4f) << "ray " << i;
    ASSERT_EQ(hit.normal, expected.normal) << "ray " << i;
  }
  EXPECT_GT(hits, 5000);  // the sample must exercise hits, not only misses
}

TEST_F(AimScene, AllHitQueriesCountLikeBruteForce) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(-50.0f, 50.0f), y(0.0f, 60.0f), angle(0.0f, 6.2831853f);
  std::vector<RaycastHit> hits;
  for (int i = 0; i < 2000; ++i) {
    const float a = angle(random);
    const glm::vec3 origin(x(random), y(random), 0);
    const glm::vec3 direction(std::cos(a), std::sin(a), 0);
    physics_->RaycastAll(origin, direction, 100.0f, LayerMask::All(), QueryTriggers::kUseGlobal, hits);
    ASSERT_EQ(static_cast<int>(hits.size()),
              aim_scene::BruteCountAll(scene_.boxes, origin, direction, 100.0f, 0xffffffffu));
    // Hits must come back nearest first; equal distances are allowed.
    for (std::size_t k = 1; k < hits.size(); ++k) ASSERT_LE(hits[k - 1].distance, hits[k].distance);
  }
}

}  // namespace
}  // namespace lancer::physics
