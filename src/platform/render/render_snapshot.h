#pragma once
// One frame of the world as a plain draw list: what the front ends consume. Built only when asked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/ui_draw.h"

namespace lancer::engine {
class World;
}

namespace lancer::render {

class Camera;

/// A material's values at the time of the snapshot.
struct MaterialValues {
  std::shared_ptr<const Material> material;  // for names, textures and other parameters; may be null
  Color color{1, 1, 1, 1};                   // main colour mixed towards the blend colour by "_Blend"
  bool emission = false;                     // "_EMISSION" on
  Color emissionColor{0, 0, 0, 1};
  glm::vec2 mainTextureOffset{0, 0};
  glm::vec2 mainTextureScale{1, 1};
  RenderMode mode = RenderMode::kOpaque;
};

struct MeshDraw {
  glm::mat4 world{1};
  MeshPtr mesh;
  MaterialValues material;
  std::uint32_t firstBlendWeight = 0;  // into RenderSnapshot::blendWeights
  std::uint32_t blendWeightCount = 0;  // 0 for a plain mesh
};

struct LineDraw {
  MaterialValues material;
  std::uint32_t firstPoint = 0;  // into RenderSnapshot::linePoints (world space)
  std::uint32_t pointCount = 0;
  float startWidth = 0;
  float endWidth = 0;
  Color startColor{1, 1, 1, 1};  // already multiplied by the material colour
  Color endColor{1, 1, 1, 1};
};

struct SpriteDraw {
  glm::mat4 world{1};  // a billboard's already faces the camera
  std::string sprite;
  Color color{1, 1, 1, 1};  // sprite colour times material colour
  glm::vec2 size{1, 1};
  MaterialValues material;
};

struct ParticleVertex {
  glm::vec3 position;  // world space
  float size;
  Color color;
};

struct ParticleDraw {
  MaterialValues material;
  std::uint32_t firstParticle = 0;  // into RenderSnapshot::particles
  std::uint32_t particleCount = 0;
};

enum class DrawKind { kMesh, kLine, kSprite, kParticles };

/// One entry of the draw order: which list and which element of it.
struct DrawItem {
  DrawKind kind;
  std::uint32_t index;
  float depth;  // distance in front of the camera along its forward axis
  RenderMode queue;
};

/// The camera the snapshot was taken with.
struct CameraView {
  bool valid = false;  // false: no camera, nothing drawn
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::vec3 position{0, 0, 0};
  glm::vec3 forward{0, 0, 1};
  glm::vec3 up{0, 1, 0};
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  Color clearColor{0, 0, 0, 1};
  int screenWidth = 0;
  int screenHeight = 0;
};

/// Draw order: every opaque item front to back (then by material), then every transparent item back to
/// front; user-interface elements go over the world in `ui` order. Plain data; copy or move freely.
struct RenderSnapshot {
  std::int64_t frame = 0;
  CameraView camera;
  std::vector<MeshDraw> meshes;
  std::vector<LineDraw> lines;
  std::vector<SpriteDraw> sprites;
  std::vector<ParticleDraw> particleSystems;
  std::vector<DrawItem> draws;
  std::vector<float> blendWeights;
  std::vector<glm::vec3> linePoints;
  std::vector<ParticleVertex> particles;
  /// Filled by the user-interface layer, sorted by depth.
  std::vector<UiDraw> ui;

  /// Empties every list, keeping their storage.
  void Clear();
};

/// The world's visible renderers, lines, sprites and particles as seen by `camera`, in draw order. The
/// `ui` list is left empty.
RenderSnapshot BuildRenderSnapshot(engine::World& world, const Camera& camera);
/// Same, into `out`, reusing its storage.
void BuildRenderSnapshot(engine::World& world, const Camera& camera, RenderSnapshot& out);

}  // namespace lancer::render
