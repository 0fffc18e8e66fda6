/*
 * Builds small demo scenes by code, with meshes generated here rather than loaded. BuildNamedScene
 * picks a scene by name, and BuildTestScene fills the world: camera first, then the solid objects,
 * the pane, rod, line, sprite and sparks, and last the canvas through BuildUi. Positions that
 * tests look for come from TestSceneLayout, while the other objects use literals chosen to fit
 * around them. Cube and sphere meshes are shared between objects, but each mesh object is given a
 * material made for it, so a setting such as the belt's scroll stays with that object. Nothing
 * moves until the world is stepped.
 */
#include "test_scene.h"

#include <cmath>
#include <memory>

#include <glm/gtc/constants.hpp>

#include "enemy_showcase.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace lancer::desktop {
namespace {

using L = TestSceneLayout;

/// A unit cube (-0.5..0.5) with a face per side and uvs per face.
std::shared_ptr<render::Mesh> Cube() {
  // The cube has 24 vertices instead of 8, because a corner shared by three faces needs a
  // different normal and uv in each of them.
  auto mesh = std::make_shared<render::Mesh>();
  mesh->name = "Cube";
  // Each face: outward normal, then side and up with side × up = normal.
  const glm::vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (const auto& [n, side, up] : faces) {
    // Taken before the four corners are pushed, so it is the index of this face's first vertex: 0
    // for the first face, 4 for the second, 20 for the last.
    const auto base = static_cast<std::uint32_t>(mesh->positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const glm::vec2& c : corners) {
      // For the +x face, corner (-1, -1) gives 0.5 · ((1,0,0) - (0,0,-1) - (0,1,0)) = (0.5, -0.5,
      // 0.5).
      mesh->positions.push_back(0.5f * (n + side * c.x + up * c.y));
      mesh->normals.push_back(n);
      // Maps corner coordinates from -1..1 to 0..1, so each face shows the whole texture once
      // before any texture scale.
      mesh->uvs.push_back(c * 0.5f + 0.5f);
    }
    // Counter-clockwise seen from outside: side × up = n.
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->RecalculateBounds();
  return mesh;
}

/// A unit square (-0.5..0.5) in the x-y plane facing -z, towards a camera looking along +z.
std::shared_ptr<render::Mesh> Quad() {
  auto mesh = std::make_shared<render::Mesh>();
  mesh->name = "Quad";
  // The corners start at the right and run towards -x, which makes 0, 1, 2 counter-clockwise as
  // seen from -z and so agrees with the normal. The uvs follow the same order, with u still
  // growing along x.
  mesh->positions = {{0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  mesh->normals.assign(4, {0, 0, -1});
  mesh->uvs = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
  mesh->indices = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace

// Lays out a grid of (rings + 1) × (segments + 1) vertices and joins neighbours with two triangles
// per cell. Both arguments are divisors, so they must be at least 1. The triangle count includes
// the ones at the poles, where a whole row of vertices meets in one point and one triangle of each
// cell has practically no area.
std::shared_ptr<render::Mesh> MakeSphereMesh(int rings, int segments) {
  auto mesh = std::make_shared<render::Mesh>();
  mesh->name = "Sphere";
  for (int r = 0; r <= rings; ++r) {
    // phi runs from 0 at the top (y = 0.5) to pi at the bottom, so v is 0 at the top and grows
    // downwards.
    const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's positions with u = 1. Without it the final strip of
    // cells would run from u near 1 back to 0 and squeeze the whole texture into it.
    for (int s = 0; s <= segments; ++s) {
      const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      const glm::vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      // n has unit length, so it serves as the normal, and half of it gives diameter 1. An
      // object's scale is therefore the ball's diameter.
      mesh->positions.push_back(n * 0.5f);
      mesh->normals.push_back(n);
      mesh->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                           static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // a is the upper vertex of the cell and b the one straight below. With 36 segments a row
      // holds 37 vertices, so ring 1, segment 0 gives a = 37 and b = 74. Both triangles wind
      // counter-clockwise seen from outside.
      const std::uint32_t a = r * row + s, b = a + row;
      mesh->indices.insert(mesh->indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

namespace {

std::shared_ptr<render::Mesh> Sphere() {
  return MakeSphereMesh(24, 36);
}

/// A rod along x (-0.5..0.5, radius 0.5) in segments, with a "bend" blend shape that lifts its ends.
std::shared_ptr<render::Mesh> BendingRod(int segments = 16, int sides = 10) {
  // The rod is an open tube without end caps or uvs. It needs many rings along x because only
  // vertices move when it bends; with one segment, both end rings would rise equally and it would
  // stay straight.
  auto mesh = std::make_shared<render::Mesh>();
  mesh->name = "Rod";
  render::BlendShape bend{"bend", {}, {}};
  for (int i = 0; i <= segments; ++i) {
    const float x = -0.5f + static_cast<float>(i) / static_cast<float>(segments);
    for (int k = 0; k < sides; ++k) {
      const float a = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(sides);
      const glm::vec3 n{0, std::cos(a), std::sin(a)};
      mesh->positions.push_back(glm::vec3(x, 0, 0) + n * 0.5f);
      mesh->normals.push_back(n);
      // One delta per vertex, pushed in step with the positions since the two lists match by
      // index. The lift is a parabola: 0 in the middle and 12 · 0.25 = 3 at x = ±0.5. It is in
      // mesh units, so the spear's y scale of 0.14 turns 3 into 0.42.
      bend.deltaPositions.push_back({0, 12.0f * x * x, 0});
    }
  }
  const auto ring = static_cast<std::uint32_t>(sides);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
    for (std::uint32_t k = 0; k < ring; ++k) {
      // The modulo closes the tube without a duplicate seam: with 10 sides, k = 9 joins back to
      // vertex 0 of the same ring.
      const std::uint32_t a = i * ring + k, b = i * ring + (k + 1) % ring;
      mesh->indices.insert(mesh->indices.end(), {a, a + ring, b, b, a + ring, b + ring});
    }
  }
  mesh->blendShapes.push_back(std::move(bend));
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<render::Material> Lit(const char* name, glm::vec4 color) {
  return render::Material::Create(name, color);
}

// Creates an object without a parent, so the local scale is also its world scale. The reference is
// returned so that callers can chain AddComponent onto it.
engine::GameObject& Place(engine::World& world, const char* name, glm::vec3 position, glm::vec3 scale,
                          glm::vec3 eulerDegrees = {0, 0, 0}) {
  engine::GameObject& object = world.CreateObject(name);
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetEulerAngles(eulerDegrees);
  object.GetTransform().SetLocalScale(scale);
  return object;
}

/// Scrolls a material's "_MainTex" in game time, as the game's moving belts do.
class TextureScroller final : public engine::Component {
 public:
  // Must receive the same material the renderer draws with, since the scroll is written to the
  // material and not to the object. Any other object drawn with it would scroll too.
  explicit TextureScroller(std::shared_ptr<render::Material> material) : material_(std::move(material)) {}
  void Update() override {
    // A quarter of the texture per second of game time, whatever the frame rate, so one full turn
    // takes 4 seconds.
    offset_ += GetWorld().GetTime().DeltaTime() * 0.25f;
    // Only the fraction reaches the material: 1.25 is passed on as 0.25.
    material_->SetTextureOffset(render::Material::kMainTex, {offset_ - std::floor(offset_), 0});
  }

 private:
  std::shared_ptr<render::Material> material_;
  float offset_ = 0;
};

void BuildUi(engine::World& world) {
  engine::GameObject& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddComponent<ui::Canvas>();
  canvasObject.AddComponent<ui::RectTransform>().StretchToParent();

  engine::GameObject& title = world.CreateObject("Title", &canvasObject.GetTransform());
  auto& titleRect = title.AddComponent<ui::RectTransform>();
  // Anchors and pivot all sit at the top centre, so the anchored position measures from the
  // screen's top edge to the title's top edge. The margin is negated because y points up.
  titleRect.anchorMin = titleRect.anchorMax = {0.5f, 1};
  titleRect.pivot = {0.5f, 1};
  titleRect.anchoredPosition = {0, -L::kTitleTopMargin};
  titleRect.sizeDelta = {900, 200};
  auto& text = title.AddComponent<render::Text>();
  text.text = std::string(L::kTitle);
  text.fontSize = L::kTitleSize;
  text.color = {1, 1, 1, 1};

  engine::GameObject& bar = world.CreateObject("Coin Bar", &canvasObject.GetTransform());
  auto& barRect = bar.AddComponent<ui::RectTransform>();
  barRect.anchorMin = barRect.anchorMax = {0.5f, 0};
  barRect.anchoredPosition = {0, 170};
  barRect.sizeDelta = {640, 70};
  bar.AddComponent<render::Image>().color = {0.14f, 0.18f, 0.32f, 0.85f};
  engine::GameObject& fill = world.CreateObject("Coin Fill", &bar.GetTransform());
  auto& fillRect = fill.AddComponent<ui::RectTransform>();
  fillRect.StretchToParent();
  // With stretched anchors sizeDelta is added to the parent's size, so the fill is 624 × 54 inside
  // the 640 × 70 bar.
  fillRect.sizeDelta = {-16, -16};
  auto& fillImage = fill.AddComponent<render::Image>();
  fillImage.color = {1.0f, 0.78f, 0.15f, 1};
  fillImage.fillAmount(0.7f);

  engine::GameObject& timer = world.CreateObject("Timer", &canvasObject.GetTransform());
  auto& timerRect = timer.AddComponent<ui::RectTransform>();
  // Anchored to the bottom right corner, so a negative x moves the timer inwards.
  timerRect.anchorMin = timerRect.anchorMax = {1, 0};
  timerRect.anchoredPosition = {-110, 340};
  timerRect.sizeDelta = {110, 110};
  auto& timerImage = timer.AddComponent<render::Image>();
  timerImage.color = {1, 0.45f, 0.35f, 0.95f};
  // A fill of 0.65 around the full circle shows a 234 degree sector.
  timerImage.fillMethod = render::FillMethod::kRadial360;
  timerImage.fillOrigin = 2;
  timerImage.fillAmount(0.65f);
}

}  // namespace

void BuildTestScene(engine::World& world) {
  engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.SetTag(render::Camera::kMainCameraTag);
  cameraObject.GetTransform().SetPosition(L::kCameraPosition);
  auto& camera = cameraObject.AddComponent<render::Camera>();
  // At the camera's distance of 10, a 50 degree angle spans 2 · 10 · tan 25° ≈ 9.3 units of the z
  // = 0 plane.
  camera.SetFieldOfView(50);
  camera.SetClearColor(L::kClearColor);

  const auto cube = Cube();
  const auto sphere = Sphere();

  // The ground's top lies at -3 + 0.5 = -2.5. The belt's underside rests on that height, and its
  // top at -2 carries the enemy, so these numbers have to change together.
  auto ground = Lit("Ground", {0.42f, 0.78f, 0.45f, 1});
  Place(world, "Ground", {0, -3.0f, 0}, {6.4f, 1.0f, 2.0f}).AddComponent<render::MeshRenderer>(cube, ground);

  auto belt = Lit("Belt", {0.95f, 0.6f, 0.45f, 1});
  belt->SetTexture(render::Material::kMainTex, "stripes");
  belt->SetTextureScale(render::Material::kMainTex, {3, 0.5f});
  engine::GameObject& beltObject = Place(world, "Belt", {0.9f, -2.25f, 0}, {3.0f, 0.5f, 1.2f});
  beltObject.AddComponent<render::MeshRenderer>(cube, belt);
  beltObject.AddComponent<TextureScroller>(belt);

  auto ball = Lit("Ball", {0.92f, 0.2f, 0.22f, 1});
  ball->SetFloat("_ContactShadow", 1);
  // kBallPosition puts the ball's lowest point exactly on the ground (-1.9 - 0.6 = -2.5); the
  // offset leaves a gap of 0.05.
  Place(world, "Ball", L::kBallPosition + glm::vec3(0, 0.05f, 0), glm::vec3(2 * L::kBallRadius))
      .AddComponent<render::MeshRenderer>(sphere, ball);

  // The "_Blend" look: a live colour faded most of the way to its dead grey.
  auto enemy = Lit("Enemy", {0.55f, 0.35f, 0.9f, 1});
  enemy->SetBlendColor({0.55f, 0.55f, 0.6f, 1});
  enemy->SetFloat(render::Material::kBlend, 0.25f);
  enemy->SetFloat("_ContactShadow", 1);
  Place(world, "Enemy", {2.2f, -1.45f, 0}, {0.7f, 1.1f, 0.7f}, {0, 30, 0})
      .AddComponent<render::MeshRenderer>(cube, enemy);

  auto glow = Lit("Glow", {0.2f, 0.25f, 0.3f, 1});
  glow->EnableKeyword(render::Material::kEmissionKeyword);
  glow->SetEmissionColor({0.25f, 0.85f, 0.8f, 1});
  Place(world, "Glow", {-1.6f, 1.3f, 0.3f}, glm::vec3(0.7f)).AddComponent<render::MeshRenderer>(sphere, glow);

  auto block = Lit("Block", {1.0f, 0.85f, 0.2f, 1});
  Place(world, "Block", L::kBlockPosition, {1.4f, 1.4f, 1.0f}, {0, 0, 12})
      .AddComponent<render::MeshRenderer>(cube, block);

  // The pane spans y from -0.8 to 1.2, which is the height of the block's centre. It covers
  // roughly the block's lower half, leaving the upper half to be seen directly, and it stands
  // nearer to the camera.
  auto pane = Lit("Pane", {0.2f, 0.45f, 1.0f, L::kPaneAlpha});
  pane->SetMode(render::RenderMode::kTransparent);
  // One sheet, so what shows through is exactly the pane's alpha of what lies behind.
  Place(world, "Pane", L::kPanePosition, {L::kPaneSize, L::kPaneSize, 1})
      .AddComponent<render::MeshRenderer>(Quad(), pane);

  auto rodMaterial = Lit("Spear", {0.85f, 0.88f, 0.95f, 1});
  auto& rod = Place(world, "Spear", {-0.6f, -0.4f, 0}, {2.4f, 0.14f, 0.14f}, {0, 0, 15})
                  .AddComponent<render::SkinnedMeshRenderer>(BendingRod(), rodMaterial);
  // The name has to match the blend shape that BendingRod adds to the mesh.
  rod.SetBlendShapeWeight("bend", 60);

  auto& line = world.CreateObject("Aim Line").AddComponent<render::LineRenderer>();
  line.SetPositions(std::vector<glm::vec3>{
      {L::kLineStartX, L::kLineY, 0}, {L::kLineEndX, L::kLineY, 0}, {2.6f, 3.3f, 0}, {2.0f, 3.7f, 0}});
  line.SetWidth(L::kLineWidth);
  line.SetColor(L::kLineColor);
  line.SetMaterial(Lit("Aim", {1, 1, 1, 1}));

  auto& sign =
      Place(world, "Kill Sign", {-1.6f, 2.6f, -0.2f}, glm::vec3(1)).AddComponent<render::SpriteRenderer>();
  sign.SetSprite("ring");
  sign.SetColor({1, 0.3f, 0.3f, 1});
  sign.SetSize({0.9f, 0.9f});
  sign.SetBillboard(true);

  // Shares the glowing ball's centre. The spawn radius of 0.4 is slightly more than that ball's
  // 0.35.
  auto& sparks =
      Place(world, "Sparks", {-1.6f, 1.3f, 0.3f}, glm::vec3(1)).AddComponent<render::ParticleSystem>();
  render::ParticleSettings& s = sparks.Settings();
  s.shape = render::ParticleShape::kSphere;
  s.shapeRadius = 0.4f;
  s.startSpeed = render::MinMaxFloat::Constant(0.8f);
  s.startLifetime = render::MinMaxFloat::Constant(1.5f);
  s.startSize = render::MinMaxFloat::Constant(0.12f);
  s.startColor = render::MinMaxColor::Between({1, 0.95f, 0.5f, 1}, {1, 0.6f, 0.3f, 1});
  // At 14 per second and 1.5 seconds of life, the steady rate alone keeps about 21 particles
  // alive.
  s.rateOverTime = 14;
  s.bursts.push_back({0, 24, 1, 0.01f});
  sparks.SetMaterial(render::Material::Create("Sparks"));
  // Comes after the start values are set, and adds 24 particles on top of the burst and the steady
  // rate.
  sparks.Emit(24);

  BuildUi(world);
}

// Accepts exactly "test" and "enemies", case included. Any other name, an empty one too, returns
// false and leaves the world untouched.
bool BuildNamedScene(engine::World& world, std::string_view name) {
  if (name == "enemies") {
    BuildEnemyShowcase(world);
    return true;
  }
  if (name != "test") return false;
  BuildTestScene(world);
  return true;
}

}  // namespace lancer::desktop
