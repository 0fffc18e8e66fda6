#pragma once
// The reference planar level of the shared benchmark fixtures, loaded into a world, plus an exact
// brute-force slab test over the same boxes and the fixture's aim trace. Shared by tests and benchmarks.

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"

namespace lancer::physics::aim_scene {

struct Box {
  glm::vec3 min;
  glm::vec3 max;
  int layer;
};

struct Scene {
  std::vector<Box> boxes;
  glm::vec3 aimOrigin{0};
  glm::vec3 aimDirection{1, 0, 0};
  float legLength = 100;
  int maxReflections = 100;
  int expectedLegs = 0;
  int expectedHits = 0;
};

struct Layers {
  int wall, mirror, metal, enemy, special;
};

/// Names the fixture's layers (idempotent) and returns their indices.
inline Layers NameLayers() {
  const char* names[] = {"Wall", "Mirror", "Metal", "Enemy", "Special"};
  for (int i = 0; i < 5; ++i) {
    if (physics::Layers::IndexOf(names[i]) < 0) physics::Layers::SetName(20 + i, names[i]);
  }
  return {physics::Layers::IndexOf("Wall"), physics::Layers::IndexOf("Mirror"),
          physics::Layers::IndexOf("Metal"), physics::Layers::IndexOf("Enemy"),
          physics::Layers::IndexOf("Special")};
}

/// The fixture's file, from the folder given at build time (the tests' copy, or the shared benchmark folder).
inline std::string FixturePath() {
  return std::string(LANCER_SHARED_BENCH_DIR) + "/aim_scene.json";
}

/// Loads the fixture; none when the file is missing or unreadable. `copies` > 1 stacks that many copies of
/// the level along y, 62 units apart, so that the trace (which stays in the first) meets more colliders.
inline std::optional<Scene> Load(int copies = 1) {
  std::ifstream file(FixturePath());
  if (!file) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(file, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  const Layers layers = NameLayers();
  Scene scene;
  const auto& aim = doc["aim"];
  scene.aimOrigin = {aim["origin"][0].get<float>(), aim["origin"][1].get<float>(), 0};
  scene.aimDirection = {aim["direction"][0].get<float>(), aim["direction"][1].get<float>(), 0};
  scene.legLength = aim["ray_length_per_leg"].get<float>();
  scene.maxReflections = aim["max_reflections"].get<int>();
  scene.expectedLegs = aim["expected"]["legs"].get<int>();
  scene.expectedHits = aim["expected"]["all_hits_total"].get<int>();
  for (int copy = 0; copy < copies; ++copy) {
    for (const auto& entry : doc["boxes"]) {
      const glm::vec3 center(entry["center"][0].get<float>(), entry["center"][1].get<float>() + 62.0f * copy,
                             0);
      const glm::vec3 half(entry["half"][0].get<float>(), entry["half"][1].get<float>(), 1);
      const std::string layer = entry["layer"].get<std::string>();
      const int index = layer == "Wall"     ? layers.wall
                        : layer == "Mirror" ? layers.mirror
                        : layer == "Metal"  ? layers.metal
                        : layer == "Enemy"  ? layers.enemy
                                            : layers.special;
      scene.boxes.push_back({center - half, center + half, index});
    }
  }
  return scene;
}

/// One box object per fixture box, with a BoxCollider, on its layer.
inline void Build(engine::World& world, const Scene& scene) {
  for (std::size_t i = 0; i < scene.boxes.size(); ++i) {
    const Box& box = scene.boxes[i];
    engine::GameObject& object = world.CreateObject("box" + std::to_string(i));
    object.SetLayer(box.layer);
    object.GetTransform().SetPosition((box.min + box.max) * 0.5f);
    object.AddComponent<BoxCollider>(box.max - box.min);
  }
}

/// Exact brute-force reference: slab tests over every box, in order, first of equal distances wins.
struct BruteHit {
  int box = -1;
  float distance = 0;
  glm::vec3 normal{0};
};

/// Slab test of one box; `inverse` is 1 / d per axis (d itself picks the parallel case).
inline bool SlabEntry(const Box& box, glm::vec3 o, glm::vec3 d, glm::vec3 inverse, float maxDistance,
                      float& t, int& axis) {
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = maxDistance;
  axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (o[i] < box.min[i] || o[i] > box.max[i]) return false;
      continue;
    }
    float t1 = (box.min[i] - o[i]) * inverse[i];
    float t2 = (box.max[i] - o[i]) * inverse[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (axis < 0 || tNear < 0) return false;
  t = tNear;
  return true;
}

inline BruteHit BruteClosest(const std::vector<Box>& boxes, glm::vec3 o, glm::vec3 d, float maxDistance,
                             std::uint32_t mask) {
  const glm::vec3 inverse = 1.0f / d;
  BruteHit best;
  float limit = maxDistance;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!(mask >> boxes[i].layer & 1u)) continue;
    float t;
    int axis;
    if (SlabEntry(boxes[i], o, d, inverse, limit, t, axis) && (best.box < 0 || t < best.distance)) {
      best.box = static_cast<int>(i);
      best.distance = t;
      best.normal = glm::vec3(0);
      best.normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
      limit = t;
    }
  }
  return best;
}

inline int BruteCountAll(const std::vector<Box>& boxes, glm::vec3 o, glm::vec3 d, float maxDistance,
                         std::uint32_t mask) {
  const glm::vec3 inverse = 1.0f / d;
  int count = 0;
  for (const Box& box : boxes) {
    float t;
    int axis;
    if ((mask >> box.layer & 1u) && SlabEntry(box, o, d, inverse, maxDistance, t, axis)) ++count;
  }
  return count;
}

struct TraceResult {
  int legs = 0;
  int hits = 0;
  glm::vec3 end{0};
};

/// The fixture's aim trace over any query pair: `closest(o, d, length, mask, point, normal, layer)` and
/// `countAll(o, d, length, mask)`.
template <class Closest, class CountAll>
TraceResult Trace(const Scene& scene, const Layers& layers, Closest&& closest, CountAll&& countAll) {
  const auto bit = [](int layer) { return 1u << layer; };
  const std::uint32_t stops = bit(layers.wall) | bit(layers.mirror) | bit(layers.metal);
  const std::uint32_t queries[] = {bit(layers.enemy), bit(layers.special), bit(layers.enemy),
                                   bit(layers.special), bit(layers.enemy) | bit(layers.special)};
  TraceResult result;
  glm::vec3 p = scene.aimOrigin;
  glm::vec3 d = glm::normalize(scene.aimDirection);
  for (int reflections = 0;; ++reflections) {
    glm::vec3 point(0), normal(0);
    int layer = -1;
    const bool hit = closest(p, d, scene.legLength, stops, point, normal, layer);
    ++result.legs;
    const float length = hit ? glm::length(point - p) : scene.legLength;
    for (std::uint32_t mask : queries) result.hits += countAll(p, d, length, mask);
    result.end = hit ? point : p + d * scene.legLength;
    if (!hit || (layer != layers.mirror && layer != layers.metal) || reflections >= scene.maxReflections)
      break;
    d = d - 2 * glm::dot(d, normal) * normal;
    p = point + 0.001f * normal;
  }
  return result;
}

/// The trace through PhysicsWorld's queries.
inline TraceResult TraceWorld(PhysicsWorld& physics, const Scene& scene, const Layers& layers,
                              std::vector<RaycastHit>& scratch) {
  return Trace(
      scene, layers,
      [&](glm::vec3 o, glm::vec3 d, float length, std::uint32_t mask, glm::vec3& point, glm::vec3& normal,
          int& layer) {
        RaycastHit hit;
        if (!physics.Raycast(o, d, hit, length, LayerMask{mask})) return false;
        point = hit.point;
        normal = hit.normal;
        layer = hit.collider->GetGameObject().Layer();
        return true;
      },
      [&](glm::vec3 o, glm::vec3 d, float length, std::uint32_t mask) {
        return static_cast<int>(
            physics.RaycastAll(o, d, length, LayerMask{mask}, QueryTriggers::kUseGlobal, scratch));
      });
}

/// The trace through the brute-force reference.
inline TraceResult TraceBrute(const Scene& scene, const Layers& layers) {
  return Trace(
      scene, layers,
      [&](glm::vec3 o, glm::vec3 d, float length, std::uint32_t mask, glm::vec3& point, glm::vec3& normal,
          int& layer) {
        const BruteHit hit = BruteClosest(scene.boxes, o, d, length, mask);
        if (hit.box < 0) return false;
        point = o + d * hit.distance;
        normal = hit.normal;
        layer = scene.boxes[static_cast<std::size_t>(hit.box)].layer;
        return true;
      },
      [&](glm::vec3 o, glm::vec3 d, float length, std::uint32_t mask) {
        return BruteCountAll(scene.boxes, o, d, length, mask);
      });
}

}  // namespace lancer::physics::aim_scene
