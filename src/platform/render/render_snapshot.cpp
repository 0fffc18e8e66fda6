/*
 * Turns the world, as one camera sees it, into flat draw lists and a sorted index over them.
 * Builder walks the registered renderers, then the particle systems; bulk data such as weights,
 * points and particles goes into shared arrays that each draw refers to by offset and count. Every
 * draw also gets a DrawItem holding its position in its own list, so sorting moves only these
 * small items and the lists stay put. World texts are projected to pixels afterwards and go to the
 * `ui` list, outside the sorted draws.
 */
#include "platform/render/render_snapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_simulation.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_scene.h"
#include "platform/render/screen.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"

namespace lancer::render {
namespace {

// Without a material the defaults (white, no emission) stay and `fallbackMode` decides the mode.
// Colours, placement and mode are copied, while `material` still points at the live object and so
// shows later edits.
MaterialValues ValuesOf(const std::shared_ptr<Material>& material, RenderMode fallbackMode) {
  MaterialValues values;
  values.mode = fallbackMode;
  if (!material) return values;
  values.material = material;
  values.color = material->BlendedColor();
  values.emission = material->IsKeywordEnabled(Material::kEmissionKeyword);
  values.emissionColor = material->EmissionColor();
  const TexturePlacement& main = material->Texture(Material::kMainTex);
  values.mainTextureOffset = main.offset;
  values.mainTextureScale = main.scale;
  values.mode = material->Mode();
  return values;
}

// The lengths of the first three columns are the axis scales: a scale of (1, 3, 2) gives 3, so a
// radius multiplied by it allows for the most stretched axis.
float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Serves one camera pose, read once in the constructor, and holds references to the world, camera
// and output, which must outlive it.
class Builder {
 public:
  Builder(engine::World& world, const Camera& camera, RenderSnapshot& out)
      : world_(world), camera_(camera), out_(out) {
    const engine::Transform& t = camera.GetTransform();
    position_ = t.Position();
    forward_ = t.Forward();
    // Undoes the rotation only, so the camera position has to be subtracted from a point first.
    toView_ = glm::inverse(t.Rotation());
    // Half the view's height at distance 1: a field of view of 60 degrees gives 0.577, and an
    // aspect of 0.5625 then makes tanX 0.325. A point 10 ahead and 3.25 to the right lies exactly
    // on the right-hand plane, where x - tanX * z is 0.
    const float tanY = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
    const float tanX = tanY * camera.Aspect();
    // Side planes through the eye, normals pointing out of the view volume (camera space, +z forward).
    sides_ = {glm::normalize(glm::vec3(1, 0, -tanX)), glm::normalize(glm::vec3(-1, 0, -tanX)),
              glm::normalize(glm::vec3(0, 1, -tanY)), glm::normalize(glm::vec3(0, -1, -tanY))};
  }

  void Run() {
    // Clear zeroes the frame number and resets the camera, so both are filled in after it.
    out_.Clear();
    out_.frame = world_.GetTime().FrameCount();
    // Has to come before the renderers: OutsideView takes the clip distances from out_.camera,
    // which holds only defaults until now.
    TakeCamera();
    for (Renderer* renderer : world_.GetSystem<RenderScene>().Renderers()) {
      if (!renderer->IsVisible()) continue;
      switch (renderer->Kind()) {
        case RendererKind::kMesh: {
          auto& r = static_cast<MeshRenderer&>(*renderer);
          AddMesh(*renderer, *r.GetMesh(), r.GetMesh(), {});
          break;
        }
        case RendererKind::kSkinnedMesh: {
          auto& r = static_cast<SkinnedMeshRenderer&>(*renderer);
          // IsVisible is false for a skinned renderer without a mesh, so the pointer dereferenced
          // here is set.
          AddMesh(*renderer, *r.SharedMesh(), r.SharedMesh(), r.BlendShapeWeights());
          break;
        }
        case RendererKind::kLine:
          AddLine(static_cast<LineRenderer&>(*renderer));
          break;
        case RendererKind::kSprite:
          AddSprite(static_cast<SpriteRenderer&>(*renderer));
          break;
      }
    }
    for (ParticleSystem* system : world_.GetSystem<ParticleSimulation>().Systems()) {
      if (system->IsActiveAndEnabled() && system->ParticleCount() > 0) AddParticles(*system);
    }
    Sort();
  }

 private:
  // Signed distance along the forward axis, negative behind the camera. Objects side by side on a
  // plane facing the camera get equal depths, however far off-centre they are.
  float Depth(glm::vec3 world) const { return glm::dot(world - position_, forward_); }

  /// True when a sphere lies wholly outside the view volume, so nothing of it can show.
  bool OutsideView(glm::vec3 center, float depth, float radius) const {
    // With a near clip of 0.3, a sphere of radius 1 at depth -0.8 reaches only 0.2 and is dropped;
    // at depth -0.5 it reaches 0.5 and stays.
    if (depth + radius < out_.camera.nearClip || depth - radius > out_.camera.farClip) return true;
    const glm::vec3 v = toView_ * (center - position_);
    for (const glm::vec3& side : sides_) {
      // The normals have unit length, so the dot product is the distance beyond the plane and
      // compares directly with the radius. A sphere just off a corner can pass all four tests;
      // that costs a needless draw but loses nothing visible.
      if (glm::dot(side, v) > radius) return true;
    }
    return false;
  }

  void TakeCamera() {
    CameraView& view = out_.camera;
    const Screen& screen = world_.GetSystem<Screen>();
    view.valid = true;
    view.view = camera_.ViewMatrix();
    view.projection = camera_.ProjectionMatrix();
    view.position = position_;
    view.forward = forward_;
    view.up = camera_.Up();
    view.fieldOfView = camera_.FieldOfView();
    view.nearClip = camera_.NearClipPlane();
    view.farClip = camera_.FarClipPlane();
    view.clearColor = camera_.ClearColor();
    view.screenWidth = screen.Width();
    view.screenHeight = screen.Height();
  }

  // Culling comes before anything is appended, so a rejected mesh leaves no weights or draw item
  // behind.
  void AddMesh(Renderer& renderer, const Mesh& mesh, const MeshPtr& pointer, std::span<const float> weights) {
    const glm::mat4 world = renderer.GetTransform().LocalToWorldMatrix();
    const glm::vec3 center = glm::vec3(world * glm::vec4(mesh.bounds.Center(), 1));
    // Half the diagonal of the bounds, scaled: a size of (2, 2, 1) has length 3, so the radius is
    // 1.5, or 3 at scale 2.
    const float radius = 0.5f * glm::length(mesh.bounds.Size()) * MaxScale(world);
    const float depth = Depth(center);
    if (OutsideView(center, depth, radius)) return;

    MeshDraw draw;
    draw.world = world;
    draw.mesh = pointer;
    draw.material = ValuesOf(renderer.SharedMaterial(), RenderMode::kOpaque);
    // Must be read before the insert below, while the array's size is still the offset of this
    // mesh's first weight.
    draw.firstBlendWeight = static_cast<std::uint32_t>(out_.blendWeights.size());
    draw.blendWeightCount = static_cast<std::uint32_t>(weights.size());
    out_.blendWeights.insert(out_.blendWeights.end(), weights.begin(), weights.end());
    // Pushed before the draw itself: the list's size is then the index the draw will get, and
    // `draw` has not yet been moved from.
    Push(DrawKind::kMesh, out_.meshes.size(), depth, draw.material.mode);
    out_.meshes.push_back(std::move(draw));
  }

  void AddLine(const LineRenderer& line) {
    LineDraw draw;
    draw.material = ValuesOf(line.SharedMaterial(), RenderMode::kTransparent);
    draw.firstPoint = static_cast<std::uint32_t>(out_.linePoints.size());
    line.WorldPositions(scratch_);
    draw.pointCount = static_cast<std::uint32_t>(scratch_.size());
    glm::vec3 sum{0};
    for (const glm::vec3& point : scratch_) sum += point;
    out_.linePoints.insert(out_.linePoints.end(), scratch_.begin(), scratch_.end());
    draw.startWidth = line.StartWidth();
    draw.endWidth = line.EndWidth();
    // The material colour is multiplied in here, so a front end that applied draw.material.color
    // again would tint the line twice.
    draw.startColor = line.StartColor() * draw.material.color;
    draw.endColor = line.EndColor() * draw.material.color;
    // A line sorts as one item by the average of its points: depths 2, 2 and 8 give 4. It joins
    // the transparent queue whatever mode its material has.
    Push(DrawKind::kLine, out_.lines.size(), Depth(sum / static_cast<float>(scratch_.size())),
         RenderMode::kTransparent);
    out_.lines.push_back(std::move(draw));
  }

  void AddSprite(const SpriteRenderer& sprite) {
    const engine::Transform& t = sprite.GetTransform();
    SpriteDraw draw;
    draw.world = t.LocalToWorldMatrix();
    if (sprite.Billboard()) {
      // Keep position and scale; turn to the camera's orientation so the quad faces it squarely.
      const glm::vec3 scale = t.LossyScale();
      const glm::mat4 rotation = glm::mat4_cast(camera_.GetTransform().Rotation());
      // Scaling the rotation's columns stretches the quad along its own axes before it is turned.
      // The last column then supplies the position, which a pure rotation lacks.
      draw.world = rotation;
      draw.world[0] *= scale.x;
      draw.world[1] *= scale.y;
      draw.world[2] *= scale.z;
      draw.world[3] = glm::vec4(t.Position(), 1);
    }
    draw.sprite = sprite.Sprite();
    draw.material = ValuesOf(sprite.SharedMaterial(), RenderMode::kTransparent);
    draw.color = sprite.GetColor() * draw.material.color;
    draw.size = sprite.Size();
    // The sorting order nudges depth by less than any real gap, so equal depths keep their layering.
    const float depth = Depth(t.Position()) - 1e-4f * static_cast<float>(sprite.SortingOrder());
    // A higher order means a smaller depth: at depth 5, order 3 gives 4.9997 and is drawn after
    // order 0. The stored depth is therefore a sorting key, not the exact distance.
    Push(DrawKind::kSprite, out_.sprites.size(), depth, RenderMode::kTransparent);
    out_.sprites.push_back(std::move(draw));
  }

  void AddParticles(const ParticleSystem& system) {
    const ParticleBuffer& p = system.Particles();
    const bool local = system.Settings().simulationSpace == SimulationSpace::kLocal;
    const glm::mat4 toWorld = system.GetTransform().LocalToWorldMatrix();
    ParticleDraw draw;
    draw.material = ValuesOf(system.GetMaterial(), RenderMode::kTransparent);
    draw.firstParticle = static_cast<std::uint32_t>(out_.particles.size());
    draw.particleCount = static_cast<std::uint32_t>(p.count);
    for (std::size_t i = 0; i < p.count; ++i) {
      glm::vec3 position{p.positionX[i], p.positionY[i], p.positionZ[i]};
      // Particles simulated in local space are brought to world space here; the others are copied
      // as they are. Sizes stay unchanged in both cases.
      if (local) position = glm::vec3(toWorld * glm::vec4(position, 1));
      out_.particles.push_back({position, p.size[i], p.color[i] * draw.material.color});
    }
    // The whole system sorts as one item by its object's position; its particles keep their buffer
    // order.
    Push(DrawKind::kParticles, out_.particleSystems.size(), Depth(system.GetTransform().Position()),
         RenderMode::kTransparent);
    out_.particleSystems.push_back(std::move(draw));
  }

  void Push(DrawKind kind, std::size_t index, float depth, RenderMode queue) {
    out_.draws.push_back({kind, static_cast<std::uint32_t>(index), depth, queue});
  }

  // Only meshes can enter the opaque queue, the one place this is used; null also stands for a
  // mesh without a material.
  const Material* MaterialOf(const DrawItem& item) const {
    return item.kind == DrawKind::kMesh ? out_.meshes[item.index].material.material.get() : nullptr;
  }

  // Pushed as transparent 5, opaque 8, transparent 9, opaque 2, the items end up as opaque 2,
  // opaque 8, transparent 9, transparent 5. Any mode other than opaque counts as transparent.
  void Sort() {
    auto firstTransparent =
        std::stable_partition(out_.draws.begin(), out_.draws.end(),
                              [](const DrawItem& d) { return d.queue == RenderMode::kOpaque; });
    std::stable_sort(out_.draws.begin(), firstTransparent, [this](const DrawItem& a, const DrawItem& b) {
      if (a.depth != b.depth) return a.depth < b.depth;
      // std::less orders unrelated pointers consistently, which plain < does not promise.
      // Addresses merely group equal materials; their order can differ between runs.
      return std::less<const Material*>()(MaterialOf(a), MaterialOf(b));
    });
    // Stability matters here: at equal depth, renderers keep their wake order and particle systems
    // come after them.
    std::stable_sort(firstTransparent, out_.draws.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  }

  engine::World& world_;
  const Camera& camera_;
  RenderSnapshot& out_;
  glm::vec3 position_;
  glm::vec3 forward_;
  glm::quat toView_;
  std::array<glm::vec3, 4> sides_;
  // Points of the line being added; a member so that its storage is reused from line to line.
  std::vector<glm::vec3> scratch_;
};

// World texts go under the user interface, which starts at depth 0.
constexpr int kWorldTextDepth = -1;
// A line of the UI font is about this much wider than high per character.
constexpr float kGlyphAspect = 0.62f;

// Appends to `out` without clearing or sorting it.
void AddWorldTexts(engine::World& world, const Camera& camera, std::vector<UiDraw>& out) {
  const glm::vec2 screen = camera.ScreenSize();
  // Pixels covered by one world unit at distance 1: a height of 1920 and 60 degrees give about
  // 1663, so a label 0.5 high at distance 10 is about 83 pixels.
  const float pixelsPerUnitAtOne = screen.y / (2 * std::tan(glm::radians(camera.FieldOfView()) * 0.5f));
  for (const WorldText* label : world.FindObjectsByType<WorldText>()) {
    if (label->text.empty() || label->color.a <= 0) continue;
    const engine::Transform& transform = label->GetTransform();
    const glm::vec3 at = camera.WorldToScreenPoint(transform.Position());
    // Also keeps the division by at.z below away from zero and negative distances, given a near
    // plane in front of the camera.
    if (at.z <= camera.NearClipPlane()) continue;
    const float pixels = label->height * std::abs(transform.LossyScale().y) * pixelsPerUnitAtOne / at.z;
    if (pixels < 1) continue;
    UiDraw draw;
    draw.kind = UiDrawKind::kText;
    draw.text = label->text;
    draw.fontSize = pixels;
    draw.color = label->color;
    // An estimate, with one line height of slack in the width: 5 characters at 20 pixels give 82
    // by 24.
    draw.size = {pixels * kGlyphAspect * static_cast<float>(label->text.size()) + pixels, pixels * 1.2f};
    // Flips y from bottom-up to top-down, so 1900 on a 1920 screen becomes 20, then steps back
    // half the size to centre the text on the point.
    draw.position = glm::vec2(at.x, screen.y - at.y) - draw.size * 0.5f;
    draw.depth = kWorldTextDepth;
    out.push_back(std::move(draw));
  }
}

}  // namespace

void RenderSnapshot::Clear() {
  frame = 0;
  // Sets `valid` back to false, so a cleared snapshot reads as having no camera.
  camera = CameraView{};
  meshes.clear();
  lines.clear();
  sprites.clear();
  particleSystems.clear();
  draws.clear();
  blendWeights.clear();
  linePoints.clear();
  particles.clear();
  ui.clear();
}

RenderSnapshot BuildRenderSnapshot(engine::World& world, const Camera& camera) {
  RenderSnapshot snapshot;
  BuildRenderSnapshot(world, camera, snapshot);
  return snapshot;
}

void BuildRenderSnapshot(engine::World& world, const Camera& camera, RenderSnapshot& out) {
  Builder(world, camera, out).Run();
  // Has to follow Run, whose Clear would wipe these texts from `ui`.
  AddWorldTexts(world, camera, out.ui);
}

}  // namespace lancer::render
