/*
 * Builds the tree that scene queries walk and keeps its bounds current. Build decides the shape of
 * the tree with Split, which only permutes order_ and links nodes; Refit then fills in all boxes
 * and layer masks from the bottom up. Refit can be repeated on its own when items move, as long as
 * their number and order stay those of the build. The area stored at the end of Build is the
 * yardstick for Degradation.
 */
#include "platform/physics/bvh.h"

#include <algorithm>
#include <numeric>

namespace lancer::physics {
namespace {

constexpr std::uint32_t kMaxLeafItems = 2;
// Cost of visiting a node relative to testing one item; items are exact shape tests, so nodes are cheap.
constexpr float kTraversalCost = 0.5f;

}  // namespace

void Bvh::Build(std::span<const Item> items) {
  nodes_.clear();
  order_.resize(items.size());
  std::iota(order_.begin(), order_.end(), 0u);
  builtArea_ = 0;
  if (items.empty()) return;
  // Each split adds two nodes and each leaf holds at least one item, so n items need at most 2n -
  // 1 nodes.
  nodes_.reserve(items.size() * 2);
  nodes_.push_back({});
  Split(items, 0, 0, static_cast<std::uint32_t>(items.size()), 0);
  Refit(items);
  builtArea_ = TotalArea();
}

// Turns order_[begin, end) into the subtree at nodeIndex, either as a leaf or by dividing the
// range between two new children. scratchAreas_ is shared by the whole recursion, which works
// because it is no longer read once the children are split.
void Bvh::Split(std::span<const Item> items, std::int32_t nodeIndex, std::uint32_t begin, std::uint32_t end,
                int depth) {
  const std::uint32_t count = end - begin;
  auto makeLeaf = [&] {
    nodes_[static_cast<std::size_t>(nodeIndex)].first = static_cast<std::int32_t>(begin);
    nodes_[static_cast<std::size_t>(nodeIndex)].count = static_cast<std::int32_t>(count);
  };
  if (count <= kMaxLeafItems) return makeLeaf();

  Aabb whole = Aabb::Empty();
  for (std::uint32_t i = begin; i < end; ++i) whole.Grow(items[order_[i]].box);
  auto* first = order_.data() + begin;
  auto* last = order_.data() + end;
  int bestAxis = -1;
  std::uint32_t bestSplit = 0;
  // The price of keeping everything in one leaf, which a split must beat. With six items and a
  // whole area of 10 that is 60; a split into two items of area 3 and four of area 4 costs 0.5 *
  // 10 + 2 * 3 + 4 * 4 = 27 and wins.
  float bestCost = static_cast<float>(count) * whole.HalfArea();
  scratchAreas_.resize(count);
  for (int axis = 0; axis < 3 && depth < kSahDepth; ++axis) {
    std::sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
      const float ca = items[a].box.min[axis] + items[a].box.max[axis];
      const float cb = items[b].box.min[axis] + items[b].box.max[axis];
      return ca != cb ? ca < cb : a < b;  // ties by index keep the build deterministic
    });
    Aabb right = Aabb::Empty();
    // Sweeps from the right so that scratchAreas_[i] covers items i to count - 1, the right side
    // of a split at i. The left sweep can then price each split in one step.
    for (std::uint32_t i = count; i-- > 1;) {
      right.Grow(items[first[i]].box);
      scratchAreas_[i] = right.HalfArea();
    }
    Aabb left = Aabb::Empty();
    for (std::uint32_t i = 1; i < count; ++i) {
      left.Grow(items[first[i - 1]].box);
      const float cost = kTraversalCost * whole.HalfArea() + static_cast<float>(i) * left.HalfArea() +
                         static_cast<float>(count - i) * scratchAreas_[i];
      if (cost < bestCost) {
        bestCost = cost;
        bestAxis = axis;
        bestSplit = i;
      }
    }
  }
  // No split beat the leaf, or the depth limit skipped the search. Three or four items may stay
  // together above that limit; otherwise the range is halved along its longest side, which bounds
  // the remaining depth.
  if (bestAxis < 0) {
    if (count <= 4 && depth < kSahDepth) return makeLeaf();
    const glm::vec3 extent = whole.max - whole.min;
    bestAxis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    bestSplit = count / 2;
  }
  // The range is still sorted by the last axis tried. The same tie rule restores exactly the order
  // in which bestSplit was measured.
  std::sort(first, last, [&](std::uint32_t a, std::uint32_t b) {
    const float ca = items[a].box.min[bestAxis] + items[a].box.max[bestAxis];
    const float cb = items[b].box.min[bestAxis] + items[b].box.max[bestAxis];
    return ca != cb ? ca < cb : a < b;
  });
  // Both children are appended before either is split, so the right one is at left + 1 and both
  // have higher indices than their parent. Refit and the queries depend on this.
  const auto left = static_cast<std::int32_t>(nodes_.size());
  nodes_.push_back({});
  nodes_.push_back({});
  nodes_[static_cast<std::size_t>(nodeIndex)].first = left;
  nodes_[static_cast<std::size_t>(nodeIndex)].count = 0;
  Split(items, left, begin, begin + bestSplit, depth + 1);
  Split(items, left + 1, begin + bestSplit, end, depth + 1);
}

void Bvh::Refit(std::span<const Item> items) {
  // Children always come after their parent, so a backward pass sees every child before its parent.
  for (std::size_t n = nodes_.size(); n-- > 0;) {
    Node& node = nodes_[n];
    Aabb box = Aabb::Empty();
    std::uint32_t solid = 0;
    std::uint32_t trigger = 0;
    if (node.count > 0) {
      for (std::int32_t i = 0; i < node.count; ++i) {
        const Item& item = items[order_[static_cast<std::size_t>(node.first + i)]];
        box.Grow(item.box);
        solid |= item.solidLayers;
        trigger |= item.triggerLayers;
      }
    } else {
      for (std::int32_t c = node.first; c <= node.first + 1; ++c) {
        const Node& child = nodes_[static_cast<std::size_t>(c)];
        box.Grow(Aabb{child.min, child.max});
        solid |= child.solidLayers;
        trigger |= child.triggerLayers;
      }
    }
    node.min = box.min;
    node.max = box.max;
    node.solidLayers = solid;
    node.triggerLayers = trigger;
  }
}

float Bvh::TotalArea() const {
  float total = 0;
  for (const Node& node : nodes_) total += Aabb{node.min, node.max}.HalfArea();
  return total;
}

}  // namespace lancer::physics
