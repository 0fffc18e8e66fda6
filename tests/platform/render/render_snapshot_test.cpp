/*
 * Sets up small worlds around one camera and checks what ends up in the render snapshot: draw
 * order, culling, particles, material values, billboards, UI draws and projected texts. Most tests
 * place objects and call BuildRenderSnapshot directly with the fixture's camera. The tests of
 * RenderSnapshotSystem instead ask for a build and step frames, because without a request nothing
 * is built, and then read Latest(). Draw items carry a depth rather than a name, so the order
 * checks turn depth back into object names, which ties those tests to the fixture's camera
 * position and to distinct z values.
 */
#include <map>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_snapshot.h"
#include "platform/render/render_snapshot_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "support/test_world.h"

namespace lancer::render {
namespace {

// A triangle in the z = 0 plane that reaches half a unit from its origin on x and y. The culling
// test counts on that half unit.
std::shared_ptr<Mesh> UnitMesh() {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "tri";
  mesh->positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0.5f, 0}};
  mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  mesh->indices = {0, 2, 1};
  mesh->blendShapes.push_back(
      {"bend", {{0, 0.2f, 0}, {0, 0.2f, 0}, {0, 0.2f, 0}}, {}});  // in plane: depth stays z
  // Bounds are derived from the positions, so this has to come after they are filled in.
  mesh->RecalculateBounds();
  return mesh;
}

/// A camera at z = -10 looking along +z, so an object's depth is its z + 10.
class SnapshotTest : public ::testing::Test {
 protected:
  // The tag matters to the tests that go through RenderSnapshotSystem, which finds the camera by
  // it; the direct tests pass *camera_ themselves.
  SnapshotTest() {
    engine::GameObject& object = world().CreateObject("Main Camera");
    object.SetTag(Camera::kMainCameraTag);
    object.GetTransform().SetPosition({0, 0, -10});
    camera_ = &object.AddComponent<Camera>();
  }

  engine::World& world() { return world_.World(); }

  // Returns the component so that a test can go on to disable, move or destroy the object in the
  // same statement. The mesh is shared by all objects made here, so changing it would affect each
  // of them.
  MeshRenderer& AddMesh(const std::string& name, float z, std::shared_ptr<Material> material) {
    engine::GameObject& object = world().CreateObject(name);
    object.GetTransform().SetPosition({0, 0, z});
    return object.AddComponent<MeshRenderer>(mesh_, std::move(material));
  }

  /// Names of the drawn objects in draw order.
  std::vector<std::string> Order(const RenderSnapshot& snapshot) {
    // The draws list mixes meshes, lines and sprites, so one list of names shows how the kinds are
    // interleaved.
    std::vector<std::string> names;
    for (const DrawItem& item : snapshot.draws) names.push_back(NameOf(item));
    return names;
  }

  // Finds the first object whose z + 10 lies within 0.001 of the item's depth. Two objects at the
  // same z would be confused, and a moved or turned camera would break the match, so order tests
  // need distinct z values and the fixture's camera pose. An item that matches nothing shows up as
  // "?" and fails the comparison.
  std::string NameOf(const DrawItem& item) {
    // Each test names its objects after where they sit, so the depth tells the object back.
    for (engine::GameObject* object : world().Objects()) {
      const float depth = object->GetTransform().Position().z + 10;
      // The camera is skipped by name because its own z + 10 is 0 and could match an item at depth
      // 0.
      if (std::abs(depth - item.depth) < 1e-3f && object->Name() != "Main Camera") return object->Name();
    }
    return "?";
  }

  testing::TestWorld world_;
  // Points to a component that lives in world_, so it is valid only as long as the camera object
  // exists.
  Camera* camera_;
  std::shared_ptr<Mesh> mesh_ = UnitMesh();
  std::shared_ptr<Material> opaque_ = Material::Create("Wall");
  // Alpha is one half and the mode is set to transparent as well; the order test expects objects
  // with this material in the back-to-front group.
  std::shared_ptr<Material> glass_ = [] {
    auto m = Material::Create("Glass", {1, 1, 1, 0.5f});
    m->SetMode(RenderMode::kTransparent);
    return m;
  }();
};

// The depths are 11 and 30 for the opaque meshes, which come first in rising order. The rest are
// 40 for the sprite, 25 for the far glass, 15 for the line and 12 for the near glass, in falling
// order, so lines and sprites are sorted together with transparent meshes.
TEST_F(SnapshotTest, OpaqueFrontToBackThenTransparentBackToFront) {
  AddMesh("opaque far", 20, opaque_);
  AddMesh("glass near", 2, glass_);
  AddMesh("opaque near", 1, opaque_);
  AddMesh("glass far", 15, glass_);
  engine::GameObject& lineObject = world().CreateObject("line mid");
  // The points below are already in world space at z = 5. The object is moved there too so that
  // NameOf can match the line's depth of 15.
  lineObject.GetTransform().SetPosition({0, 0, 5});
  auto& line = lineObject.AddComponent<LineRenderer>();
  line.SetPositions(std::vector<glm::vec3>{{-1, 0, 5}, {1, 0, 5}});
  engine::GameObject& spriteObject = world().CreateObject("sprite farthest");
  spriteObject.GetTransform().SetPosition({0, 0, 30});
  spriteObject.AddComponent<SpriteRenderer>();

  const RenderSnapshot snapshot = BuildRenderSnapshot(world(), *camera_);
  EXPECT_EQ(Order(snapshot), (std::vector<std::string>{"opaque near", "opaque far", "sprite farthest",
                                                       "glass far", "line mid", "glass near"}));
  EXPECT_TRUE(snapshot.camera.valid);
  // Six items are drawn, but the line and the sprite are not mesh draws, so four remain here.
  EXPECT_EQ(snapshot.meshes.size(), 4u);
  EXPECT_EQ(snapshot.linePoints.size(), 2u);
}

// Each object but the last two meshes to survive has one reason to be left out, and the final
// order check would name whichever slipped through.
TEST_F(SnapshotTest, LeavesOutWhatDoesNotShow) {
  AddMesh("disabled", 1, opaque_).SetEnabled(false);
  AddMesh("inactive", 2, opaque_).GetGameObject().SetActive(false);
  // Depth is -30 + 10 = -20, behind the camera.
  AddMesh("behind camera", -30, opaque_);
  // At depth 16 the view's half width is about 5.2, so x = 40 is far outside even with the mesh's
  // half unit added.
  AddMesh("off to the side", 6, opaque_).GetTransform().SetPosition({40, 0, 6});
  AddMesh("no mesh", 3, opaque_).SetMesh(nullptr);
  engine::GameObject& lineObject = world().CreateObject("hidden line");
  auto& line = lineObject.AddComponent<LineRenderer>();
  line.SetPositions(std::vector<glm::vec3>{{0, 0, 0}, {1, 0, 0}});
  line.SetMaterial(Material::Create("aim", {0, 1, 0, 0}));  // fully transparent green hides it
  engine::GameObject& spriteObject = world().CreateObject("faded crack");
  // A sprite has no material set here; its own colour with alpha 0 is what hides it.
  spriteObject.AddComponent<SpriteRenderer>().SetColor({1, 1, 1, 0});
  AddMesh("shown", 4, opaque_);
  // Centre just outside the right edge of the view (half width at depth 17 is 17 tan 30° x 9/16 = 5.52),
  // but its half-unit triangle still reaches in.
  AddMesh("at the edge", 7, opaque_).GetTransform().SetPosition({5.7f, 0, 7});
  world().Destroy(AddMesh("destroyed", 5, opaque_).GetGameObject());
  // Runs a frame between Destroy and the build, so the test covers the state after that frame and
  // not a build in the same frame.
  world_.StepFrames(1);

  const RenderSnapshot snapshot = BuildRenderSnapshot(world(), *camera_);
  // The survivors are opaque, so depth 14 comes before depth 17.
  EXPECT_EQ(Order(snapshot), (std::vector<std::string>{"shown", "at the edge"}));
}

// Both particles are born at the origin, and then both emitters move to x = 2. The local one must
// be drawn at 0 + 2 = 2, while the world one must stay at 0.
TEST_F(SnapshotTest, LocalParticlesRideTheirEmitterAndWorldParticlesStayBehind) {
  const auto addEffect = [this](const char* name, SimulationSpace space) -> ParticleSystem& {
    auto& fx = world().CreateObject(name).AddComponent<ParticleSystem>();
    // With no emission over time, a point shape and zero speed, the single particle from Emit sits
    // exactly at the emitter, which allows exact comparison of positions.
    fx.Settings().rateOverTime = 0;
    fx.Settings().shape = ParticleShape::kPoint;
    fx.Settings().startSpeed = MinMaxFloat::Constant(0);
    fx.Settings().simulationSpace = space;
    fx.Emit(1);
    return fx;
  };
  ParticleSystem& local = addEffect("local", SimulationSpace::kLocal);
  ParticleSystem& stay = addEffect("world", SimulationSpace::kWorld);
  // The move has to come after Emit inside addEffect; otherwise the world-space particle would be
  // born at x = 2 and the two cases would look alike.
  local.GetTransform().SetPosition({2, 0, 0});
  stay.GetTransform().SetPosition({2, 0, 0});

  const RenderSnapshot snapshot = BuildRenderSnapshot(world(), *camera_);
  ASSERT_EQ(snapshot.particleSystems.size(), 2u);
  // Particles of all systems share one array, and firstParticle is the index where a system's own
  // run begins. The checks rely on systems being listed in the order they were created.
  EXPECT_EQ(snapshot.particles[snapshot.particleSystems[0].firstParticle].position, glm::vec3(2, 0, 0));
  EXPECT_EQ(snapshot.particles[snapshot.particleSystems[1].firstParticle].position, glm::vec3(0, 0, 0));
}

TEST_F(SnapshotTest, CarriesMaterialValuesBlendWeightsAndParticles) {
  auto body = Material::Create("Character_Red", {1, 0, 0, 1});
  body->SetBlendColor({0, 0, 0, 1});
  // The blend moves the colour half way to the blend colour: red goes from 1 to 1 + (0 - 1) × 0.5
  // = 0.5, and alpha stays 1 because both colours have alpha 1.
  body->SetFloat(Material::kBlend, 0.5f);
  body->EnableKeyword(Material::kEmissionKeyword);
  // Green is 2 on purpose: emission above 1 must arrive unclamped.
  body->SetEmissionColor({0, 2, 0, 1});
  body->SetTextureOffset(Material::kMainTex, {0.25f, 0});
  engine::GameObject& lancer = world().CreateObject("lancer");
  auto& skin = lancer.AddComponent<SkinnedMeshRenderer>(mesh_, body);
  // Weights run from 0 to 100, and the snapshot is expected to carry 100 as it is, not scaled down
  // to 1.
  skin.SetBlendShapeWeight(0, 100);

  engine::GameObject& fxObject = world().CreateObject("sparks");
  fxObject.GetTransform().SetPosition({3, 0, 0});
  auto& fx = fxObject.AddComponent<ParticleSystem>();
  fx.Settings().rateOverTime = 0;
  fx.Settings().shape = ParticleShape::kPoint;
  fx.Settings().startSpeed = MinMaxFloat::Constant(0);
  fx.Settings().startColor = MinMaxColor::Constant({1, 1, 0, 1});
  fx.Emit(3);

  const RenderSnapshot snapshot = BuildRenderSnapshot(world(), *camera_);
  ASSERT_EQ(snapshot.meshes.size(), 1u);
  const MeshDraw& draw = snapshot.meshes[0];
  EXPECT_EQ(draw.material.color, Color(0.5f, 0, 0, 1));
  EXPECT_TRUE(draw.material.emission);
  EXPECT_EQ(draw.material.emissionColor, Color(0, 2, 0, 1));
  EXPECT_EQ(draw.material.mainTextureOffset, glm::vec2(0.25f, 0));
  EXPECT_EQ(draw.material.material->Name(), "Character_Red");
  // One weight, because the mesh has one blend shape. The weights sit in a shared array, and
  // firstBlendWeight says where this draw's part starts.
  ASSERT_EQ(draw.blendWeightCount, 1u);
  EXPECT_FLOAT_EQ(snapshot.blendWeights[draw.firstBlendWeight], 100);

  ASSERT_EQ(snapshot.particleSystems.size(), 1u);
  ASSERT_EQ(snapshot.particles.size(), 3u);
  EXPECT_EQ(snapshot.particles[0].position, glm::vec3(3, 0, 0));  // local space drawn in world space
  EXPECT_EQ(snapshot.particles[0].color, Color(1, 1, 0, 1));
}

// The sign itself is never rotated, so any turn found in its matrix comes from the billboard flag
// and the camera's 30 degree yaw.
TEST_F(SnapshotTest, BillboardSpritesFaceTheCamera) {
  camera_->GetTransform().SetEulerAngles({0, 30, 0});
  engine::GameObject& sign = world().CreateObject("sign");
  sign.GetTransform().SetPosition({1, 2, 3});
  sign.GetTransform().SetLocalScale({2, 2, 2});
  sign.AddComponent<SpriteRenderer>().SetBillboard(true);

  const RenderSnapshot snapshot = BuildRenderSnapshot(world(), *camera_);
  ASSERT_EQ(snapshot.sprites.size(), 1u);
  // glm matrices are stored by column: columns 0 to 2 are the object's axes, including scale, and
  // column 3 is its position.
  const glm::mat4& m = snapshot.sprites[0].world;
  const glm::vec3 normal = glm::normalize(glm::vec3(m[2]));
  // Two unit vectors have a dot product of 1 only when they point the same way, so this also
  // catches a sprite turned to face backwards.
  EXPECT_NEAR(glm::dot(normal, camera_->Forward()), 1, 1e-5f);
  // The x axis keeps length 2, which shows that turning to the camera did not drop the object's
  // scale.
  EXPECT_NEAR(glm::length(glm::vec3(m[0])), 2, 1e-5f);
  EXPECT_EQ(glm::vec3(m[3]), glm::vec3(1, 2, 3));
}

TEST_F(SnapshotTest, SystemBuildsOnlyWhenAskedAndSortsTheUi) {
  AddMesh("wall", 1, opaque_);
  auto& system = world().GetSystem<RenderSnapshotSystem>();
  // The text is pushed first although its depth is the larger, so finding it at index 1 later
  // proves that the list was sorted by rising depth.
  system.SetUiGatherer([](engine::World&, std::vector<UiDraw>& ui) {
    UiDraw text;
    text.kind = UiDrawKind::kText;
    text.text = "LVL 1";
    text.depth = 5;
    UiDraw panel;
    panel.depth = 1;
    ui.push_back(text);
    ui.push_back(panel);
  });

  world_.StepFrames(3);
  EXPECT_EQ(system.BuiltCount(), 0);
  // A request is used up by one build: two frames follow, but the count rises by one.
  system.Request();
  world_.StepFrames(2);
  EXPECT_EQ(system.BuiltCount(), 1);
  // Three frames passed before the request, so the build falls in frame 4. Frame 5 builds nothing
  // and Latest() keeps the earlier result.
  EXPECT_EQ(system.Latest().frame, 4);
  EXPECT_EQ(system.Latest().meshes.size(), 1u);
  ASSERT_EQ(system.Latest().ui.size(), 2u);
  EXPECT_EQ(system.Latest().ui[1].text, "LVL 1");

  system.SetEveryFrame(true);
  camera_->GetGameObject().SetTag("Untagged");  // no main camera: the world part stays empty
  world_.StepFrames(2);
  // One requested build plus one for each of the two frames gives 3.
  EXPECT_EQ(system.BuiltCount(), 3);
  EXPECT_FALSE(system.Latest().camera.valid);
  EXPECT_TRUE(system.Latest().meshes.empty());
  // UI draws do not depend on a camera, so both are gathered even when the world part is empty.
  EXPECT_EQ(system.Latest().ui.size(), 2u);
}

}  // namespace
// A text's font size is its height in world units, times the object's scale, times the pixels one
// unit covers at its distance.
TEST_F(SnapshotTest, WorldTextsAreDrawnAtTheirProjectionSizedByDistanceUnderTheUi) {
  auto& system = world().GetSystem<RenderSnapshotSystem>();
  system.SetUiGatherer([](engine::World&, std::vector<UiDraw>& ui) { ui.push_back(UiDraw{}); });
  // Each label's text equals its object name, which lets the checks below look draws up by name.
  auto label = [&](const std::string& name, glm::vec3 at, float scale) -> WorldText& {
    engine::GameObject& object = world().CreateObject(name);
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetLocalScale(glm::vec3(scale));
    auto& text = object.AddComponent<WorldText>();
    text.text = name;
    text.height = 1;
    return text;
  };
  label("near", {0, 0, 0}, 1);     // 10 units in front of the camera
  label("far", {0, 0, 10}, 1);     // 20 units
  label("half", {0, 0, 0}, 0.5f);  // scaled down with its object
  label("behind", {0, 0, -20}, 1);
  label("", {0, 0, 0}, 1).text.clear();
  system.Request();
  world_.StepFrames(1);

  const std::vector<UiDraw>& ui = system.Latest().ui;
  // Holds pointers into the snapshot's own UI list, so it must not be used after another frame
  // builds a new one.
  std::map<std::string, const UiDraw*> texts;
  for (const UiDraw& draw : ui) {
    if (draw.kind == UiDrawKind::kText) texts[draw.text] = &draw;
  }
  ASSERT_EQ(texts.size(), 3u) << "nothing for a text behind the camera or without letters";
  const glm::vec2 screen = camera_->ScreenSize();
  // Pixels covered by one world unit at distance 10. With a 60 degree field of view the visible
  // height there is 2 × 10 × tan 30° = 11.55 units, so the result is the screen height divided by
  // 11.55.
  const float atTen = screen.y / (2 * std::tan(glm::radians(camera_->FieldOfView()) * 0.5f)) / 10;
  EXPECT_NEAR(texts["near"]->fontSize, atTen, 1e-3f);
  // Twice the distance halves the size on screen; the next check reaches the same size by halving
  // the scale instead.
  EXPECT_NEAR(texts["far"]->fontSize, atTen / 2, 1e-3f);
  EXPECT_NEAR(texts["half"]->fontSize, atTen / 2, 1e-3f);
  // Position is a corner of the text's box, so half the size is added to get its centre. The label
  // lies on the camera's axis and must land in the middle of the screen.
  const glm::vec2 centre = texts["near"]->position + texts["near"]->size * 0.5f;
  EXPECT_NEAR(centre.x, screen.x / 2, 1e-2f);
  EXPECT_NEAR(centre.y, screen.y / 2, 1e-2f);
  EXPECT_EQ(ui.back().kind, UiDrawKind::kImage) << "the user interface draws over the world's texts";
}

}  // namespace lancer::render
