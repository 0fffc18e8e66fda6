#pragma once
// Bounding-volume hierarchy over the world's colliders, for scene queries. Nodes carry the union of their
// leaves' layers (separately for solid and trigger colliders), so a masked query skips whole subtrees.

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/shapes.h"

namespace lancer::physics {

/// Not thread-safe; owned by PhysicsWorld.
class Bvh {
 public:
  /// One leaf: its bounds and its layer bit in `solidLayers` or `triggerLayers`.
  struct Item {
    Aabb box;
    std::uint32_t solidLayers = 0;
    std::uint32_t triggerLayers = 0;
    bool exactBox = false;  // an axis-aligned box: `box` is the shape itself
  };
  /// Which leaves a query wants: those whose layer bit meets the mask of their kind.
  struct Filter {
    std::uint32_t solidMask = 0xffffffffu;
    std::uint32_t triggerMask = 0xffffffffu;
  };

  /// Builds the tree over `items` (indices into it are what queries report) by the surface-area heuristic.
  void Build(std::span<const Item> items);
  /// Recomputes node bounds and layers from `items`, which must be the built ones, moved or re-layered.
  void Refit(std::span<const Item> items);
  /// Sum of the node areas relative to the last build; refits that stretch the tree raise it.
  float Degradation() const { return builtArea_ > 0 ? TotalArea() / builtArea_ : 1.0f; }
  bool Empty() const { return nodes_.empty(); }

  /// Calls `leaf(item, maxDistance)` for every leaf whose box the ray meets within `maxDistance`, nearer
  /// subtrees first; `leaf` may lower `maxDistance` to prune the rest. `inverse` is SafeInverse(direction).
  template <class LeafFn>
  void Raycast(glm::vec3 origin, glm::vec3 inverse, float maxDistance, Filter filter, LeafFn&& leaf) const;

  /// 1 / direction per axis, with zero components replaced by a tiny signed value so that slab products
  /// stay finite (0 × ∞ would be NaN).
  static glm::vec3 SafeInverse(glm::vec3 direction) {
    auto safe = [](float d) {
      return 1.0f / (std::abs(d) < 1e-30f ? (std::signbit(d) ? -1e-30f : 1e-30f) : d);
    };
    return {safe(direction.x), safe(direction.y), safe(direction.z)};
  }
  /// Calls `leaf(item)` for every leaf whose box overlaps `box`.
  template <class LeafFn>
  void Query(const Aabb& box, Filter filter, LeafFn&& leaf) const;

 private:
  struct Node {
    glm::vec3 min;
    std::int32_t first;  // leaf: first slot in order_; inner: index of the left child (right is next)
    glm::vec3 max;
    std::int32_t count;  // leaf: number of items; inner: 0
    std::uint32_t solidLayers;
    std::uint32_t triggerLayers;
  };

  bool Wanted(const Node& node, Filter filter) const {
    return ((node.solidLayers & filter.solidMask) | (node.triggerLayers & filter.triggerMask)) != 0;
  }
  static float Entry(const Node& node, glm::vec3 origin, glm::vec3 inverse, float maxDistance) {
    const glm::vec3 t1 = (node.min - origin) * inverse;
    const glm::vec3 t2 = (node.max - origin) * inverse;
    const glm::vec3 lo = glm::min(t1, t2);
    const glm::vec3 hi = glm::max(t1, t2);
    const float tMin = glm::max(glm::max(lo.x, lo.y), glm::max(lo.z, 0.0f));
    const float tMax = glm::min(glm::min(hi.x, hi.y), glm::min(hi.z, maxDistance));
    return tMin <= tMax ? tMin : kMiss;
  }
  void Split(std::span<const Item> items, std::int32_t nodeIndex, std::uint32_t begin, std::uint32_t end,
             int depth);
  float TotalArea() const;

  static constexpr float kMiss = 3.4e38f;
  // Below this depth the build splits at the median, so no tree is deeper than it plus log2(items) and
  // the fixed traversal stacks (one entry per level for rays, two for boxes) cannot overflow.
  static constexpr int kSahDepth = 40;
  static constexpr int kMaxDepth = kSahDepth + 33;

  std::vector<Node> nodes_;
  std::vector<std::uint32_t> order_;  // item indices, leaf by leaf
  std::vector<float> scratchAreas_;
  float builtArea_ = 0;
};

template <class LeafFn>
void Bvh::Raycast(glm::vec3 origin, glm::vec3 inverse, float maxDistance, Filter filter,
                  LeafFn&& leaf) const {
  if (nodes_.empty() || !Wanted(nodes_[0], filter)) return;
  if (Entry(nodes_[0], origin, inverse, maxDistance) == kMiss) return;
  struct Pending {
    std::int32_t node;
    float entry;
  };
  Pending stack[kMaxDepth + 1];
  int top = 0;
  std::int32_t current = 0;
  // Walks down the nearer child at once and keeps only the farther one for later.
  for (;;) {
    const Node& node = nodes_[static_cast<std::size_t>(current)];
    if (node.count > 0) {
      for (std::int32_t i = 0; i < node.count; ++i)
        leaf(order_[static_cast<std::size_t>(node.first + i)], maxDistance);
    } else {
      const Node& l = nodes_[static_cast<std::size_t>(node.first)];
      const Node& r = nodes_[static_cast<std::size_t>(node.first + 1)];
      const float tl = Wanted(l, filter) ? Entry(l, origin, inverse, maxDistance) : kMiss;
      const float tr = Wanted(r, filter) ? Entry(r, origin, inverse, maxDistance) : kMiss;
      if (tl != kMiss || tr != kMiss) {
        const bool leftFirst = tl <= tr;
        current = leftFirst ? node.first : node.first + 1;
        const float far = leftFirst ? tr : tl;
        if (far != kMiss) stack[top++] = {leftFirst ? node.first + 1 : node.first, far};
        continue;
      }
    }
    // Next pending subtree that can still matter.
    while (top > 0 && stack[top - 1].entry > maxDistance) --top;
    if (top == 0) return;
    current = stack[--top].node;
  }
}

template <class LeafFn>
void Bvh::Query(const Aabb& box, Filter filter, LeafFn&& leaf) const {
  if (nodes_.empty()) return;
  std::int32_t stack[kMaxDepth * 2 + 2];
  int top = 0;
  stack[top++] = 0;
  while (top > 0) {
    const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
    if (!Wanted(node, filter)) continue;
    if (!(node.min.x <= box.max.x && node.max.x >= box.min.x && node.min.y <= box.max.y &&
          node.max.y >= box.min.y && node.min.z <= box.max.z && node.max.z >= box.min.z)) {
      continue;
    }
    if (node.count > 0) {
      for (std::int32_t i = 0; i < node.count; ++i) leaf(order_[static_cast<std::size_t>(node.first + i)]);
      continue;
    }
    stack[top++] = node.first;
    stack[top++] = node.first + 1;
  }
}

}  // namespace lancer::physics
