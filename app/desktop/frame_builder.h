#pragma once
// The CPU half of drawing a frame: turns a render snapshot and the UI's draw list into vertex data and
// an ordered list of draw steps. Touches no graphics API, so it can be measured and checked alone.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "content/font/ui_font.h"
#include "overlay.h"
#include "platform/render/render_snapshot.h"
#include "platform/ui/ui_draw.h"

namespace lancer::desktop {

/// Vertex of lit meshes.
struct LitVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
  glm::vec2 uv;
};

/// Vertex of unlit geometry: lines (already in clip space), sprites, particles, shadows, UI.
struct FlatVertex {
  glm::vec4 position;
  glm::vec4 color;
  glm::vec2 uv;
};

/// How the unlit shader shades a fragment.
enum class FlatMode : int {
  kColor = 0,     // vertex colour
  kAtlas = 1,     // colour × the font atlas's coverage
  kTexture = 2,   // colour × a procedural texture
  kSoftBlob = 3,  // colour fading out from the quad's centre (contact shadows)
  kRoundDot = 4,  // colour in a disc with a smooth edge (particles)
};

/// Which matrix an unlit step's positions go through.
enum class FlatSpace { kClip, kWorld, kScreen };

enum class StepKind { kMesh, kFlat };

/// One draw in order. Meshes refer to the snapshot's mesh draw; blended meshes also to their vertices in
/// FramePlan::blendedVertices. Flat steps draw `count` vertices of FramePlan::flatVertices from `first`.
struct DrawStep {
  StepKind kind = StepKind::kFlat;
  bool transparent = false;
  std::uint32_t mesh = 0;
  std::int32_t blendedFirst = -1;  // -1: the mesh's own vertices
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  FlatMode mode = FlatMode::kColor;
  FlatSpace space = FlatSpace::kWorld;
  bool depthTest = true;
  std::string texture;  // procedural texture name for kTexture and lit meshes; empty: none
};

/// Everything the GPU half needs for a frame. Reused between frames to keep its storage.
struct FramePlan {
  int width = 0;
  int height = 0;
  glm::vec4 clearColor{0, 0, 0, 1};
  glm::mat4 viewProjection{1};
  glm::mat4 screenProjection{1};  // UI pixels (top left origin) to clip space
  glm::vec3 cameraPosition{0, 0, 0};
  glm::vec3 lightDirection{0, 0, -1};  // unit, towards the light
  std::vector<DrawStep> steps;
  std::vector<FlatVertex> flatVertices;
  std::vector<LitVertex> blendedVertices;
};

/// Lays out frames for one target size at a time. Holds the font by reference: it must outlive the
/// builder. Not thread-safe; one builder per render thread.
class FrameBuilder {
 public:
  /// Towards the key light: high, left and on the camera's side of the play plane.
  static constexpr glm::vec3 kLightDirection{-0.35f, 0.6f, -0.75f};
  /// Material float that asks for a soft shadow under an opaque mesh (its strength, 0..1).
  static constexpr const char* kContactShadow = "_ContactShadow";

  explicit FrameBuilder(const content::UiFont& font) : font_(font) {}

  /// Fills `plan` for a `width`×`height` pixel target. Without a valid camera only the UI is laid out
  /// and the clear colour is black.
  void Build(const render::RenderSnapshot& snapshot, int width, int height, FramePlan& plan);

  /// Draws line renderers (the aim lines) in colours told apart with any colour vision: reds turn
  /// orange and greens sky blue. Off: exactly the lines' own colours.
  void SetColourSafeLines(bool colourSafe) { colourSafeLines_ = colourSafe; }
  /// The colour-safe counterpart of `color` (alpha kept).
  static glm::vec4 ColourSafe(glm::vec4 color);

  /// Multiplies the sizes of the game's UI texts (accessibility). Whatever the scale, a text that would
  /// leave its rectangle (the panel or button it labels) is drawn smaller, to fit; one that fits at its
  /// own size grows only as far as a margin of kLabelMargin of the width on either side.
  void SetTextScale(float scale) { textScale_ = scale; }
  static constexpr float kLabelMargin = 0.05f;

  /// Appends `overlay` over everything Build laid out (same target size).
  void AddOverlay(const Overlay& overlay, FramePlan& plan);

  /// Pixels across of `worldWidth` units at `depth` units in front of a camera with a vertical field of
  /// view of `fieldOfViewDegrees`, on a target `height` pixels high.
  static float PixelsPerUnit(float depth, float fieldOfViewDegrees, int height);

 private:
  void AddMesh(const render::RenderSnapshot& snapshot, std::uint32_t index, bool transparent,
               FramePlan& plan);
  void AddLine(const render::RenderSnapshot& snapshot, const render::LineDraw& line, bool transparent,
               FramePlan& plan);
  void AddSprite(const render::SpriteDraw& sprite, bool transparent, FramePlan& plan);
  void AddParticles(const render::RenderSnapshot& snapshot, const render::ParticleDraw& draw,
                    FramePlan& plan);
  void AddContactShadows(const render::RenderSnapshot& snapshot, FramePlan& plan);
  void AddUiImage(const render::UiDraw& item, FramePlan& plan);
  /// `item` at `size` pixels (not its own fontSize).
  void AddUiText(const render::UiDraw& item, float size, FramePlan& plan);
  void AddOverlayShape(const OverlayItem& item, FramePlan& plan);
  DrawStep& BeginFlat(FramePlan& plan, FlatMode mode, FlatSpace space, bool transparent);
  void Quad(FramePlan& plan, glm::vec4 a, glm::vec4 b, glm::vec4 c, glm::vec4 d, glm::vec4 color,
            glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1});

  const content::UiFont& font_;
  bool colourSafeLines_ = false;
  float textScale_ = 1;
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec4> clip_;
};

}  // namespace lancer::desktop
