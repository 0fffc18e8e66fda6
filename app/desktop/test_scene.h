#pragma once
// A small built-in scene that shows every kind of draw the renderer knows, for `lancer render`, the
// desktop window before the game's scenes exist, and the renderer's tests.

#include <memory>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/world.h"
#include "platform/render/mesh.h"

namespace lancer::desktop {

/// Where the scene puts things (world units; the camera sits at -10 on z looking along +z), so tests
/// can look for them on screen.
struct TestSceneLayout {
  static constexpr glm::vec3 kCameraPosition{0, 0, -10};
  static constexpr glm::vec4 kClearColor{0.55f, 0.78f, 0.95f, 1};
  /// A red ball standing on the ground, with a contact shadow below it.
  static constexpr glm::vec3 kBallPosition{-1.6f, -1.9f, 0};
  static constexpr float kBallRadius = 0.6f;
  /// A yellow block behind a half-transparent blue pane; elsewhere the pane lies over the sky.
  static constexpr glm::vec3 kBlockPosition{1.5f, 1.2f, 0.5f};
  static constexpr glm::vec3 kPanePosition{1.5f, 0.2f, -0.5f};
  static constexpr float kPaneSize = 2.0f;
  static constexpr float kPaneAlpha = 0.5f;
  /// A horizontal aim line at y = kLineY from x = kLineStartX to kLineEndX, `kLineWidth` units wide, at
  /// depth 10; it then bends up and back.
  static constexpr float kLineY = 2.6f;
  static constexpr float kLineStartX = -0.8f;
  static constexpr float kLineEndX = 2.2f;
  static constexpr float kLineWidth = 0.12f;
  static constexpr glm::vec4 kLineColor{1.0f, 0.45f, 0.1f, 1};
  /// A text at the top of the screen (canvas units of a 1080×1920 reference).
  static constexpr std::string_view kTitle = "LANCER";
  static constexpr float kTitleSize = 150;
  static constexpr float kTitleTopMargin = 120;
};

/// Builds the scene into `world`; stepping the world scrolls the striped texture and plays the sparks.
/// The world's Screen must already have its size. Main thread only.
void BuildTestScene(engine::World& world);

/// A UV sphere of diameter 1 with 2·rings·segments triangles, for scenes built by code.
std::shared_ptr<render::Mesh> MakeSphereMesh(int rings, int segments);

/// Names accepted by BuildNamedScene: "test" only for now.
bool BuildNamedScene(engine::World& world, std::string_view name);

}  // namespace lancer::desktop
