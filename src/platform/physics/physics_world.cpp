/*
 * Keeps registered colliders in dense arrays and answers ray and sphere queries from one
 * bounding-volume tree per layer, while passing gravity on to the Bullet world. Registering,
 * removing or moving a collider flags its layer as stale (members changed) or moved (placement
 * changed). The trees wait until the next query, which syncs transforms once per frame, then
 * rebuilds stale layers and refits moved ones. Queries read copies held in the trees, so a flag
 * must be set whenever a slot, shape or layer mask changes.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/game_object.h"
#include "platform/log/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/dynamics_parts.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"

namespace lancer::physics {
namespace {

// The layer must be in 0..31 for the shift to be defined; layer 3 gives 8.
std::uint32_t LayerBit(const Collider& collider) {
  return 1u << static_cast<unsigned>(collider.GetGameObject().Layer());
}

}  // namespace

PhysicsWorld::PhysicsWorld(engine::World& world)
    : world_(world), dynamics_(std::make_unique<DynamicsParts>(*this)) {
  // One row of 32 bits per layer, all set, so each pair of layers collides until it is ignored.
  std::fill(std::begin(collisionMatrix_), std::end(collisionMatrix_), 0xffffffffu);
  // Members declared after dynamics_, gravity_ among them, are not yet initialised while
  // DynamicsParts is built from *this, so gravity is handed over here in the body.
  dynamics_->world.setGravity(ToBullet(gravity_));
  // Boxes of objects that do not move are refreshed by the step only when they do (static colliders).
  dynamics_->world.setForceUpdateAllAabbs(false);
}

// Removal edits the vectors, so the loops take the last element until none is left instead of
// iterating. The first one ends because a listed collider has physics_ equal to this; otherwise
// RemoveCollider would return early and nothing would shrink.
PhysicsWorld::~PhysicsWorld() {
  // Components outliving the system (only during the world's own teardown) must not call back into it.
  while (!colliders_.empty()) RemoveCollider(*colliders_.back());
  while (!bodies_.empty()) RemoveBody(*bodies_.back());
  for (Joint* joint : joints_) joint->physics_ = nullptr;
}

btDiscreteDynamicsWorld& DynamicsAccess::World(const PhysicsWorld& physics) {
  return physics.dynamics_->world;
}

btRigidBody* DynamicsAccess::Body(const RigidBody& body) {
  return body.body_.get();
}

const std::vector<Collider*>& DynamicsAccess::CompoundChildren(const RigidBody& body) {
  return body.children_;
}

// Bullet also stores gravity per body, and its setter passes the new value to active bodies that
// lack BT_DISABLE_WORLD_GRAVITY. gravity_ is the copy RigidBody::ApplySettings reads.
void PhysicsWorld::SetGravity(glm::vec3 gravity) {
  gravity_ = gravity;
  dynamics_->world.setGravity(ToBullet(gravity));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
    log::Error("IgnoreLayerCollision: layers must be in 0..31");
    return;
  }
  const auto bitA = 1u << static_cast<unsigned>(a);
  const auto bitB = 1u << static_cast<unsigned>(b);
  if (ignore) {
    // Both rows change so that the lookup answers the same in either order: for layers 2 and 5,
    // row 2 loses bit 5 (32) and row 5 loses bit 2 (4).
    collisionMatrix_[a] &= ~bitB;
    collisionMatrix_[b] &= ~bitA;
  } else {
    collisionMatrix_[a] |= bitB;
    collisionMatrix_[b] |= bitA;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  // Layers out of range count as not ignored; the check also keeps LayersCollide from indexing
  // outside the matrix.
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
  return !LayersCollide(a, b);
}

// ---- Registration ----

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.physics_) return;
  collider.physics_ = this;
  collider.slot_ = static_cast<std::int32_t>(colliders_.size());
  // Serials grow and are not reused, unlike slots, so they give equal distances and contact pairs
  // a stable order.
  collider.serial_ = nextSerial_++;
  // Makes PlaceCollider compute the shape even if the transform equals the one from an earlier
  // registration.
  collider.placed_ = false;
  collider.dynamicsDirty_ = true;
  colliders_.push_back(&collider);
  items_.emplace_back();
  // Must precede PlaceCollider, which would otherwise shift by the -1 that RemoveCollider leaves
  // here. items_ has to have grown by then too, since it is indexed by the new slot.
  collider.treeLayer_ = collider.GetGameObject().Layer();
  staleLayers_ |= 1u << static_cast<unsigned>(collider.treeLayer_);
  PlaceCollider(collider);
}

// Fills the freed slot with the last collider instead of shifting the rest: removing slot 1 of
// four moves slot 3 to 1. Array order can therefore differ from registration order, which the
// serials keep.
void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.physics_ != this) return;
  ForgetContactsOf(collider);
  DetachCollider(collider);
  const auto slot = static_cast<std::size_t>(collider.slot_);
  // treeLayer_, not the object's current layer, names the tree that still lists this collider.
  staleLayers_ |= 1u << static_cast<unsigned>(collider.treeLayer_);
  staleLayers_ |= 1u << static_cast<unsigned>(colliders_.back()->treeLayer_);  // its slot changes
  colliders_[slot] = colliders_.back();
  items_[slot] = items_.back();
  // When the collider is itself the last one, this writes its own slot back, so the reset to -1
  // has to come afterwards.
  colliders_[slot]->slot_ = static_cast<std::int32_t>(slot);
  colliders_.pop_back();
  items_.pop_back();
  collider.physics_ = nullptr;
  collider.slot_ = -1;
  collider.dynamicsShape_.reset();
  collider.treeLayer_ = -1;
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
  PlaceCollider(collider);
}

bool PhysicsWorld::PlaceCollider(Collider& collider) {
  const engine::Transform& transform = collider.GetTransform();
  const glm::vec3 position = transform.Position();
  const glm::quat rotation = transform.Rotation();
  const glm::vec3 scale = transform.LossyScale();
  Bvh::Item& item = items_[static_cast<std::size_t>(collider.slot_)];
  const std::uint32_t bit = LayerBit(collider);
  const std::uint32_t solid = collider.IsTrigger() ? 0u : bit;
  const std::uint32_t trigger = collider.IsTrigger() ? bit : 0u;
  const int layer = collider.GetGameObject().Layer();
  // A refit cannot move a leaf to another tree, so the layer left and the layer entered are both
  // rebuilt.
  if (layer != collider.treeLayer_) {
    staleLayers_ |= 1u << static_cast<unsigned>(collider.treeLayer_);
    staleLayers_ |= 1u << static_cast<unsigned>(layer);
    collider.treeLayer_ = layer;
  }
  // Catches a switch between solid and trigger as well as a layer change: on layer 3 the masks go
  // from (8, 0) to (0, 8).
  const bool relayered = item.solidLayers != solid || item.triggerLayers != trigger;
  item.solidLayers = solid;
  item.triggerLayers = trigger;
  if (relayered) movedLayers_ |= bit;
  // Exact comparison, so the smallest movement counts. With placed_ set and the transform
  // unchanged the old shape is kept; placed_ has to be false to force a new one.
  if (collider.placed_ && position == collider.placedPosition_ && rotation == collider.placedRotation_ &&
      scale == collider.placedScale_) {
    return relayered;
  }
  movedLayers_ |= bit;
  collider.PlaceShape(position, rotation, scale, collider.shape_);
  collider.placedPosition_ = position;
  collider.placedRotation_ = rotation;
  collider.placedScale_ = scale;
  collider.placed_ = true;
  item.box = physics::Bounds(collider.shape_);
  // The bounds of an axis-aligned box are the box itself, so rays can stop at the cheap box test
  // and skip the shape.
  item.exactBox = collider.shape_.kind == ShapeKind::kBox && collider.shape_.axisAligned;
  return true;
}

// Updates shapes and layer flags but no tree. Recording the frame means later queries in it do not
// sync again, so movement after this point needs another explicit call to be seen.
void PhysicsWorld::SyncTransforms() {
  for (Collider* collider : colliders_) PlaceCollider(*collider);
  syncedFrame_ = world_.GetTime().FrameCount();
}

void PhysicsWorld::RefreshQueries() {
  // Comes first because syncing can itself set stale and moved bits.
  if (syncedFrame_ != world_.GetTime().FrameCount()) SyncTransforms();
  // Visits the set bits from the lowest up, clearing one per turn: 0b1010 handles layer 1, then
  // layer 3.
  for (std::uint32_t layers = staleLayers_; layers; layers &= layers - 1)
    RebuildLayer(std::countr_zero(layers));
  // Stale layers are left out because the rebuild has just copied their items, shapes and slots.
  for (std::uint32_t layers = movedLayers_ & ~staleLayers_; layers; layers &= layers - 1) {
    LayerTree& tree = trees_[static_cast<std::size_t>(std::countr_zero(layers))];
    // Membership is unchanged here, so slots, serials and refs still match and just the items and
    // shapes are copied again.
    for (std::size_t i = 0; i < tree.slots.size(); ++i) {
      tree.items[i] = items_[tree.slots[i]];
      tree.shapes[i] = colliders_[tree.slots[i]]->shape_;
    }
    tree.bvh.Refit(tree.items);
    // Refitting keeps the old grouping; once movers have stretched it far, regrouping pays for itself.
    if (tree.bvh.Degradation() > 1.5f) tree.bvh.Build(tree.items);
  }
  staleLayers_ = 0;
  movedLayers_ = 0;
}

// Fills the five arrays in step, so that one index from the tree addresses the same collider in
// each of them.
void PhysicsWorld::RebuildLayer(int layer) {
  LayerTree& tree = trees_[static_cast<std::size_t>(layer)];
  tree.slots.clear();
  tree.items.clear();
  tree.shapes.clear();
  tree.serials.clear();
  tree.refs.clear();
  for (std::size_t slot = 0; slot < colliders_.size(); ++slot) {
    Collider* collider = colliders_[slot];
    if (collider->treeLayer_ != layer) continue;
    tree.slots.push_back(static_cast<std::uint32_t>(slot));
    tree.items.push_back(items_[slot]);
    tree.shapes.push_back(collider->shape_);
    tree.serials.push_back(collider->serial_);
    tree.refs.emplace_back(collider);
  }
  tree.bvh.Build(tree.items);
  const std::uint32_t bit = 1u << static_cast<unsigned>(layer);
  // An empty layer loses its bit, which lets ForEachTree pass over it.
  populatedLayers_ = tree.slots.empty() ? populatedLayers_ & ~bit : populatedLayers_ | bit;
}

// ---- Queries ----

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
  const float length = glm::length(direction);
  // The negated comparisons also reject NaN, which a plain "less than" test would let through.
  if (!(length > 1e-5f) || !(maxDistance >= 0)) return false;
  const glm::vec3 unit = direction * (1.0f / length);
  PrepareQueries();
  const Bvh::Filter filter = FilterFor(mask, triggers);
  const glm::vec3 inverse = Bvh::SafeInverse(unit);
  const engine::Ref<Collider>* best = nullptr;
  std::uint64_t bestSerial = 0;
  // Shared by all the trees visited, so a hit in one layer shortens the search in the next.
  float bestDistance = maxDistance;
  glm::vec3 bestNormal(0);
  ForEachTree(mask, [&](const LayerTree& tree) {
    tree.bvh.Raycast(origin, inverse, bestDistance, filter, [&](std::uint32_t index, float& limit) {
      const Bvh::Item& item = tree.items[index];
      // A layer's tree mixes solids and triggers, so each leaf is checked against the filter
      // itself.
      if (((item.solidLayers & filter.solidMask) | (item.triggerLayers & filter.triggerMask)) == 0) return;
      float distance;
      glm::vec3 normal(0);
      if (item.exactBox) {
        int axis;
        if (!IntersectRayAabb(item.box, origin, inverse, limit, distance, axis)) return;
        // The face entered looks against the ray: moving towards +x gives the normal (-1, 0, 0).
        normal[axis] = unit[axis] > 0 ? -1.0f : 1.0f;
      } else if (!IntersectRay(tree.shapes[index], origin, unit, inverse, limit, distance, normal)) {
        return;
      }
      const std::uint64_t serial = tree.serials[index];
      // The serial settles equal distances, making the result independent of the order in which
      // trees and leaves are visited.
      if (best && (distance > bestDistance || (distance == bestDistance && serial > bestSerial))) return;
      best = &tree.refs[index];
      bestSerial = serial;
      bestDistance = distance;
      bestNormal = normal;
      limit = distance;
    });
  });
  // A miss leaves the caller's `hit` untouched.
  if (!best) return false;
  hit.collider = *best;
  hit.distance = bestDistance;
  hit.point = origin + unit * bestDistance;
  hit.normal = bestNormal;
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 LayerMask mask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, maxDistance, mask, triggers, hits);
  return hits;
}

std::size_t PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                                     QueryTriggers triggers, std::vector<RaycastHit>& out) {
  // Cleared before the argument check, so a rejected ray does not leave old hits behind.
  out.clear();
  const float length = glm::length(direction);
  if (!(length > 1e-5f) || !(maxDistance >= 0)) return 0;
  const glm::vec3 unit = direction * (1.0f / length);
  PrepareQueries();
  const Bvh::Filter filter = FilterFor(mask, triggers);
  const glm::vec3 inverse = Bvh::SafeInverse(unit);
  // Hits go straight into `out`; their serials, for equal distances, into a reused side list.
  static thread_local std::vector<std::uint64_t> serials;
  serials.clear();
  ForEachTree(mask, [&](const LayerTree& tree) {
    tree.bvh.Raycast(origin, inverse, maxDistance, filter, [&](std::uint32_t index, float& limit) {
      const Bvh::Item& item = tree.items[index];
      if (((item.solidLayers & filter.solidMask) | (item.triggerLayers & filter.triggerMask)) == 0) return;
      float distance;
      if (item.exactBox) {
        int axis;
        if (!IntersectRayAabb(item.box, origin, inverse, limit, distance, axis)) return;
        // Filled field by field: assembling whole vectors first stalls on store forwarding.
        RaycastHit& hit = out.emplace_back();
        // The new hit's normal starts at zero, so setting one axis completes it.
        hit.normal[axis] = unit[axis] > 0 ? -1.0f : 1.0f;
        hit.distance = distance;
        hit.collider = tree.refs[index];
      } else {
        glm::vec3 normal;
        if (!IntersectRay(tree.shapes[index], origin, unit, inverse, limit, distance, normal)) return;
        RaycastHit& hit = out.emplace_back();
        hit.normal = normal;
        hit.distance = distance;
        hit.collider = tree.refs[index];
      }
      // Reached after a hit was appended, which keeps serials[i] paired with out[i]; the sort
      // swaps both for the same reason.
      serials.push_back(tree.serials[index]);
    });
  });
  // Few hits per segment: insertion sort beats the general one.
  for (std::size_t i = 1; i < out.size(); ++i) {
    // Distances 3, 7, 3 with serials 9, 4, 2 end as 3, 3, 7 with serials 2, 9, 4.
    for (std::size_t j = i; j > 0; --j) {
      const float a = out[j - 1].distance;
      const float b = out[j].distance;
      if (a < b || (a == b && serials[j - 1] < serials[j])) break;
      std::swap(out[j - 1], out[j]);
      std::swap(serials[j - 1], serials[j]);
    }
  }
  for (RaycastHit& hit : out) {
    for (int k = 0; k < 3; ++k) hit.point[k] = origin[k] + unit[k] * hit.distance;
  }
  return out.size();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> result;
  // Rejects negative and NaN radii; zero is allowed and tests a single point.
  if (!(radius >= 0)) return result;
  PrepareQueries();
  const Bvh::Filter filter = FilterFor(mask, triggers);
  const Aabb box{center - glm::vec3(radius), center + glm::vec3(radius)};
  ForEachTree(mask, [&](const LayerTree& tree) {
    tree.bvh.Query(box, filter, [&](std::uint32_t index) {
      const Bvh::Item& item = tree.items[index];
      if (((item.solidLayers & filter.solidMask) | (item.triggerLayers & filter.triggerMask)) == 0) return;
      // The box lets in colliders near its corners: for radius 1, a point at (0.9, 0.9, 0.9) from
      // the centre is inside the box but about 1.56 away. The exact test drops those.
      if (OverlapsSphere(tree.shapes[index], center, radius)) result.push_back(colliders_[tree.slots[index]]);
    });
  });
  // Hits arrive by layer and then in tree order, so registration order has to be restored.
  std::sort(result.begin(), result.end(),
            [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
  return result;
}

}  // namespace lancer::physics
