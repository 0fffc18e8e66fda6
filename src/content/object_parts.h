#pragma once
// Small building blocks shared by the object templates: child objects and one-shot particle bursts.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/render/material.h"

namespace lancer::engine {
class GameObject;
}

namespace lancer::content {

/// A new child of `parent`, at local position `at`. Main thread only.
engine::GameObject& AddChild(engine::GameObject& parent, const std::string& name, glm::vec3 at = {0, 0, 0});

/// How a one-shot burst looks: colours between `from` and `to`, `count` particles at up to `speed`
/// units per second from a sphere of `radius`, sizes between `size.x` and `size.y`, pulled down by
/// `gravity` (a share of 9.81).
struct BurstLook {
  render::Color from;
  render::Color to;
  int count = 30;
  float speed = 3;
  float radius = 0.3f;
  glm::vec2 size{0.1f, 0.25f};
  float gravity = 0.3f;
};

/// A one-shot burst of particles in world space under `parent` at `at`, inactive until shown.
engine::GameObject& AddBurst(engine::GameObject& parent, const std::string& name, const BurstLook& look,
                             glm::vec3 at = {0, 0, 0});

}  // namespace lancer::content
