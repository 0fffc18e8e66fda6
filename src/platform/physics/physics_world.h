#pragma once
// The world's physics: Bullet dynamics and contacts, plus exact scene queries of our own over a
// bounding-volume hierarchy of the colliders.

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"
#include "platform/engine/world.h"
#include "platform/engine/world_system.h"
#include "platform/physics/bvh.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/layers.h"

namespace lancer::physics {

class RigidBody;
class Joint;
struct DynamicsParts;

/// Whether a query sees trigger colliders.
enum class QueryTriggers { kUseGlobal, kCollide, kIgnore };

/// One ray hit. `collider` reads as none once the collider is destroyed.
struct RaycastHit {
  engine::Ref<Collider> collider;
  glm::vec3 point{0};
  glm::vec3 normal{0};  // outward unit normal of the collider at `point`
  float distance = 0;   // from the ray's origin, world units
};

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

/// Created on first use through `PhysicsWorld::Of(world)`; lives as long as the world. Its fixed step runs
/// after value animations, so physics-step tweens move bodies before it. Main thread only.
///
/// Queries are exact (no margins) and see colliders as placed at the last sync: each fixed step, the first
/// query of each frame, and SyncTransforms(). A ray that starts inside a collider does not hit it.
class PhysicsWorld final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kPhysics;

  explicit PhysicsWorld(engine::World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(engine::World& world) { return world.GetSystem<PhysicsWorld>(); }
  engine::World& GetWorld() const { return world_; }

  // ---- Settings ----
  /// World units per second squared; default (0, -9.81, 0).
  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);
  /// Whether queries with QueryTriggers::kUseGlobal see triggers; default true.
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  /// Layer collision matrix: colliders on layers `a` and `b` neither collide nor exchange contact messages
  /// while ignored. Symmetric; everything collides by default. Takes effect for new contacts.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// True when layers `a` and `b` (both in 0..31) collide.
  bool LayersCollide(int a, int b) const { return (collisionMatrix_[a] >> b & 1u) != 0; }

  // ---- Scene queries ----
  /// Closest hit along `direction` (any length; a length of 1e-5 or less hits nothing) within
  /// `maxDistance`. Equal distances go to the earlier registered collider.
  bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance = kInfiniteDistance,
               LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::kUseGlobal);
  /// Every collider the segment enters, sorted by distance (ties by registration), one hit each; a
  /// collider the segment starts inside is not entered.
  std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                     float maxDistance = kInfiniteDistance, LayerMask mask = LayerMask::All(),
                                     QueryTriggers triggers = QueryTriggers::kUseGlobal);
  /// As above into `out` (cleared first), for callers that reuse storage; returns the count.
  std::size_t RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                         QueryTriggers triggers, std::vector<RaycastHit>& out);
  /// Colliders that share a point with the sphere, in registration order. The pointers stay valid until
  /// the end of the frame (destroys are deferred); keep Refs beyond that.
  std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, LayerMask mask = LayerMask::All(),
                                       QueryTriggers triggers = QueryTriggers::kUseGlobal);
  /// Brings every collider's query shape in line with its transform now.
  void SyncTransforms();

  /// Registered colliders, in registration order of their slots (for tools and benchmarks).
  std::size_t ColliderCount() const { return colliders_.size(); }

  // ---- Stepping ----
  /// Transforms into bodies, one Bullet step of the fixed delta, bodies into transforms, query sync,
  /// contact messages.
  void FixedStep() override;

  /// Wall-clock time of the fixed steps so far, not counting the contact messages' handlers (the game's
  /// own code), and how many steps ran: read around a frame for the physics' part of it.
  struct StepTime {
    double seconds = 0;
    std::uint64_t steps = 0;
  };
  const StepTime& StepTimeSoFar() const { return stepTime_; }

 private:
  friend class Collider;
  friend class RigidBody;
  friend class Joint;
  friend struct DynamicsAccess;

  /// Sort keys of one step's contact messages. A swept mover's crossings sort by the fraction of its path
  /// at which they began, in [0, 1]; these place everything else around them.
  struct ContactOrder {
    static constexpr float kEnded = -1;    // ends of running contacts, before anything new
    static constexpr float kNotSwept = 2;  // new contacts that no swept path met, after the crossings
    static constexpr float kStay = 3;      // trigger stays, last
  };

  struct ContactState {
    engine::Ref<Collider> a;  // lower serial
    engine::Ref<Collider> b;
    bool trigger = false;
    bool seen = false;                          // touched in the current step
    bool fresh = false;                         // began in the current step
    float pathOrder = ContactOrder::kNotSwept;  // where along a swept mover's path it began (0..1)
    Collision collisionA;                       // as seen by a (solid contacts only); b's view is mirrored
  };
  /// Lower serial first; a pair that turns from solid to trigger (or back) is a new contact.
  struct PairKey {
    std::uint64_t a;
    std::uint64_t b;
    bool trigger;
    auto operator<=>(const PairKey&) const = default;
  };
  /// A pair that a code-moved collider's path crossed during this step.
  struct SweptPair {
    PairKey key;
    ContactState state;
    float fraction;
  };

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void ColliderShapeChanged(Collider& collider);

  /// Sync if this frame has not synced yet; rebuild or refit the hierarchy as needed.
  void PrepareQueries() {
    if (syncedFrame_ != world_.GetTime().FrameCount() || (staleLayers_ | movedLayers_) != 0) RefreshQueries();
  }
  void RefreshQueries();
  bool TriggersWanted(QueryTriggers triggers) const {
    return triggers == QueryTriggers::kCollide ||
           (triggers == QueryTriggers::kUseGlobal && queriesHitTriggers_);
  }
  Bvh::Filter FilterFor(LayerMask mask, QueryTriggers triggers) const {
    return {mask.bits, TriggersWanted(triggers) ? mask.bits : 0u};
  }
  /// Recomputes one collider's world shape from its transform when it moved; true when it changed.
  bool PlaceCollider(Collider& collider);
  void RebuildLayer(int layer);
  /// Calls `fn(tree)` for every populated layer tree in `mask`.
  template <class Fn>
  void ForEachTree(LayerMask mask, Fn&& fn) const {
    for (std::uint32_t layers = mask.bits & populatedLayers_; layers; layers &= layers - 1) {
      fn(trees_[static_cast<std::size_t>(std::countr_zero(layers))]);
    }
  }

  // Dynamics phases of FixedStep.
  void SyncDynamicsFromTransforms();
  void AttachCollider(Collider& collider, RigidBody* body);
  void DetachCollider(Collider& collider);
  void RebuildCompound(RigidBody& body);
  void WriteBackBodies();
  void SweepMovedColliders();
  static const std::vector<engine::Ref<engine::Component>>& Listeners(Collider& collider);
  /// Whether contacts between these colliders make messages; sets `trigger` for trigger pairs.
  bool PairReports(const Collider& a, const Collider& b, bool& trigger) const;
  void CollectContacts();
  void DispatchContacts();
  void ForgetContactsOf(const Collider& collider);
  /// The trigger contacts the collider is in, as Bullet finds them now, noted as going on: its pairs were
  /// left out while nobody heard it, and a listener added during a contact hears it stay.
  void NoteContactsOf(Collider& collider);

  engine::World& world_;
  std::unique_ptr<DynamicsParts> dynamics_;
  glm::vec3 gravity_{0, -9.81f, 0};
  StepTime stepTime_;
  bool queriesHitTriggers_ = true;
  std::uint32_t collisionMatrix_[32];

  // Dense collider arrays; a collider's slot_ indexes them.
  std::vector<Collider*> colliders_;  // registered colliders; OnDisable removes them before they can dangle
  std::vector<Bvh::Item> items_;
  std::uint64_t nextSerial_ = 1;
  // One tree per layer: masked queries (the common case) only walk the layers they ask for.
  struct LayerTree {
    Bvh bvh;
    std::vector<std::uint32_t> slots;  // tree item i is collider slot slots[i]
    std::vector<Bvh::Item> items;
    // Copies kept next to the tree so that queries do not chase pointers into the colliders.
    std::vector<WorldShape> shapes;
    std::vector<std::uint64_t> serials;
    std::vector<engine::Ref<Collider>> refs;
  };
  std::array<LayerTree, 32> trees_;
  std::uint32_t staleLayers_ = 0;  // membership changed: rebuild
  std::uint32_t movedLayers_ = 0;  // leaves moved: refit
  std::uint32_t populatedLayers_ = 0;
  std::int64_t syncedFrame_ = -1;

  std::vector<RigidBody*> bodies_;                          // registered bodies; OnDisable removes them
  std::vector<std::pair<int, RigidBody*>> writeBackOrder_;  // (depth, dynamic body), kept for its storage
  std::map<PairKey, ContactState> contacts_;  // ordered by serials, so dispatch order is deterministic
  std::vector<SweptPair> swept_;              // this step's path crossings, by pair
  std::vector<Joint*> joints_;                // registered joints; OnDisable removes them
};

}  // namespace lancer::physics
