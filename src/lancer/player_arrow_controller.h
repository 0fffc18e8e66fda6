#pragma once
// The lancer: a spear stuck by one end in a surface. Swings about its stuck end while a finger drags,
// traces a bouncing aim, flies the traced path on release and sticks where it stops.

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game_core/play_plane.h"
#include "lancer/arrow_face_detector.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/engine/template.h"
#include "platform/engine/transform.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/render/color.h"
#include "platform/tween/tween.h"

namespace lancer::engine {
class GameObject;
}
namespace lancer::physics {
class RigidBody;
}
namespace lancer::render {
class LineRenderer;
class SkinnedMeshRenderer;
class ParticleSystem;
}  // namespace lancer::render
namespace lancer::tween {
class TweenAnimation;
}
namespace lancer::game_core {
enum class KillSign;
enum class Power;
struct GameEvent;
class CameraShake;
class GameManager;
class GameSounds;
class LevelData;
class LevelScreens;
}  // namespace lancer::game_core
namespace lancer::level_objects {
class Enemy;
class FireEffect;
}  // namespace lancer::level_objects

namespace lancer::lancers {

/// Store key of the player's Direct aim option (int; non-zero is on, absent is off). With it on, the
/// horizontal screen motion of the finger turns the finger-driven lancers the same way whichever way they
/// face. Read when a swing starts, so a change in the settings panel holds from the next swing.
inline constexpr const char* kDirectAimKey = "DirectAim";

/// What a lancer is doing, as everyone outside it reads it.
enum class LancerState {
  kLanded,    // stuck in a surface, no finger on it
  kSwinging,  // stuck, turned by a finger or its computer
  kFlying,    // moving along its path, an aim-lock turn included
  kDead,
};

/// Drives every lancer: the player's, computer ones and clones. Needs an ArrowFaceDetector and a
/// RigidBody on its object. The two auxiliary objects it creates ("Mirror", "pivotforPlayer") live with
/// the scene. Everything runs on the main thread: steering and aim in Update, the flight in the fixed
/// step, the hits in the fixed step's trigger contacts.
class PlayerArrowController : public engine::Component, public physics::ContactListener {
 public:
  /// The flight's pivot plane: a landed lancer's pivot lies at this z.
  static constexpr float kPivotPlaneZ = game_core::kPlayPlaneZ;
  static constexpr int kMaxBounces = 100;
  static constexpr float kLaterLegSeconds = 0.13f;
  static constexpr float kLaterLegsPause = 0.05f;
  /// Real seconds from an ice-lock pick-up until the lancer stops killing on contact.
  static constexpr float kIceLockDelay = 0.3f;
  /// Seconds the spear takes to turn its point into a new flight direction.
  static constexpr float kTipTurnSeconds = 0.1f;
  /// Direct aim: degrees turned by a drag across the whole screen width, on any screen.
  static constexpr float kDirectAimDegreesPerWidth = 135;
  /// Direct aim: how far the target may run ahead of the lancer either way, in degrees. Under half a
  /// turn, so the shorter way to it never flips during a long fast drag.
  static constexpr float kDirectAimMaxLead = 179;
  /// Direct aim: the largest turn between two wall checks, in degrees; the original steering never turns
  /// more than this in a frame, so a wall stops both at the same place.
  static constexpr float kDirectAimCheckStep = 1;

  // ---- Configuration (authored on the template) ----
  physics::LayerMask enemyLayer;
  physics::LayerMask mulitplierLayer;
  physics::LayerMask mirrorLayer;
  physics::LayerMask metalLayer;
  /// Everything the aim ray and the wall checks stop at: walls, mirrors and metal.
  physics::LayerMask wallLayer;
  engine::Ref<engine::Transform> UpStickPoint;
  engine::Ref<engine::Transform> DownStickPoint;
  /// The full aim path, which the flight follows.
  engine::Ref<render::LineRenderer> aimLine;
  engine::Ref<render::SkinnedMeshRenderer> skinMesh;
  /// The visible model, slid along the long axis while bending.
  engine::Ref<engine::Transform> Lancer;
  float moveDuration = 0.3f;    // s, the first flight leg
  float wallOffset = 0.01f;     // world units short of a hit point
  float raycastDistance = 100;  // world units, every aim ray
  float rotationSpeed = 0.2f;   // degrees per unit of steering delta
  float sensitivity = 0;        // drag scale before clamping; 0 never turns
  float maxDeltaX = 5;          // largest steering delta per frame, either sign
  float minSpeedMultiplier = 0.8f;
  float maxSpeedMultiplier = 4.5f;
  float smoothRotationSpeed = 15;  // per second
  float rayLength = 0.5f;          // world units, the wall-blocking rays
  /// The camera that shakes at this lancer's landings; a computer lancer takes the game's camera.
  engine::Ref<game_core::CameraShake> _shakeCamera;
  /// Idle animation of the model, played while bent and paused at launch.
  engine::Ref<tween::TweenAnimation> LancerAnimTween;
  /// Joint object tying a skewered enemy to a stick point.
  engine::Template configureableTemplate;
  engine::Ref<engine::GameObject> FireParticle;
  engine::Ref<engine::GameObject> ElectricParticle;
  engine::Ref<engine::GameObject> AimLockParticle;
  engine::Ref<engine::GameObject> IceLockParticle;
  bool isCloneObj = false;
  bool isAIObj = false;
  bool AiCanNotMove = false;
  engine::Template headShotSprite;
  engine::Template doubleKillSprite;
  engine::Template triplerKillSprite;
  engine::Template masterKillSprite;
  /// The visible aim: the path up to the first metal hit.
  engine::Ref<render::LineRenderer> aimLineForMetal;
  engine::Ref<render::ParticleSystem> mirrorHitParticle;
  engine::Ref<render::ParticleSystem> mattleHitParticle;
  /// The level tutorial is showing; hidden at the first touch.
  bool isLevelTutorail = false;
  glm::vec2 aiIdleDelayRange{1.4f, 2.1f};
  glm::vec2 aiDragSpeedRange{0.5f, 1};
  glm::vec2 aiRetargetTimeRange{0.8f, 1.5f};
  glm::vec2 aiAimHoldRange{2, 3.2f};
  int aiMaxBlockedFrames = 2;
  engine::Template DeadLancerTemplate;
  engine::Template DeadPartic;

  // ---- Run-time state ----
  engine::Ref<engine::Transform> pivotPoint;
  engine::Ref<engine::Transform> mirrorPoint;
  engine::Ref<engine::Transform> pivotforPlayer;
  float rotationHelper = 0;  // degrees
  bool isAiming = false;
  bool isTweening = false;
  bool isLaunched = false;
  float timer = 0;  // s since the swing started, until the bend
  bool isBlend = false;
  physics::RaycastHit aimHit;
  engine::Ref<physics::RigidBody> rb;
  engine::Ref<ArrowFaceDetector> faceDetector;
  float targetZRotation = 0;  // degrees
  bool hasAppliedFirstRotation = false;
  /// The current swing steers by Direct aim (kDirectAimKey, read when the swing starts).
  bool directAim = false;
  glm::vec3 launchDir{0};
  engine::Ref<engine::Transform> rayOrigin;
  bool blockLeft = false;
  bool blockRight = false;
  glm::vec3 leftDir{0};
  glm::vec3 rightDir{0};
  std::optional<glm::vec3> secondTargetPoint;
  int enemyCounterInOnShot = 0;
  bool isFireEffect = false;
  bool isElectricEffect = false;
  bool isAimLocked = false;
  bool isIceLocked = false;
  float modelForwardOffset = 0;  // degrees, ±90
  tween::TweenRef rotateTween;
  tween::TweenRef moveTween;
  int arrowPos = 0;  // stuck face handed to clones: 1 top, 0 bottom
  engine::Ref<game_core::GameManager> Manager;
  render::Color transParentGreenColor{0, 1, 0, 0};
  render::Color transParentGreenColor1{1, 0, 0, 0};
  engine::Ref<game_core::LevelData> currentLevelData;
  /// The aim passes through a fire block tied to a barrier, which is hidden meanwhile (tree-trunk levels).
  bool hasRayHitOnFireEffect = false;
  engine::Ref<engine::GameObject> fireEffectDependentObjectForTreeTrunk;
  bool isDead = false;
  engine::Ref<engine::Transform> nextTarget;
  /// Enemies skewered so far, in order; ConfiguredObj holds their joint objects at the same indices.
  /// Both only grow: every skewered body stays on the spear for the rest of the level.
  std::vector<engine::Ref<level_objects::Enemy>> enemyGet;
  std::vector<engine::Ref<engine::Transform>> ConfiguredObj;
  int maxIndex = 0;  // last index of ConfiguredObj
  /// Body part of the last skewered enemy nearest to the hit, and its rigid body.
  engine::Ref<engine::GameObject> nearest;
  engine::Ref<physics::RigidBody> attachbody;
  /// Enemies on the aim in this trace, and those currently shown scared. No repeats, in trace order.
  std::vector<engine::Ref<level_objects::Enemy>> _hitsThisFrame;
  std::vector<engine::Ref<level_objects::Enemy>> currentlyHitEnemies;

  // Computer lancer (player_arrow_ai.cpp): seconds of game time, drags in input-axis units per frame.
  bool aiInIdle = false;
  float aiIdleTimer = 0;
  float aiIdleDelay = 0;
  glm::vec2 aiDrag{0};
  glm::vec2 aiTargetDrag{0};
  float aiRetargetTimer = 0;
  float aiRetargetTime = 0;
  float aiAimTimer = 0;
  float aiAimHoldDur = 0;
  int aiBlockedFrames = 0;

  PlayerArrowController();

  /// The one reading of isDead, isTweening and isAiming. A lancer that has come to rest is landed even
  /// when isLaunched still arms its contacts (the end of an aim-lock chain).
  LancerState State() const;

  // ---- Steering ----
  /// One steering step, then Aiming().
  void RotateFunc();
  /// Steering delta of one frame for a drag in input-axis units.
  float CalculateRotationDelta(glm::vec2 dragDelta);
  /// Swings the pivot; the first call of a swing only records the start angle.
  void ApplyRotation(float deltaX);
  /// One Direct aim frame for a horizontal drag of `dragX` "Mouse X" units: the target moves with the
  /// finger (a drag to the right turns clockwise on screen) and the pivot closes on it by one frame's
  /// smoothing, stopped by the wall checks. The first call of a swing only records the start angle.
  void DirectSteer(float dragX);
  /// Refreshes blockLeft and blockRight from the last probed stuck face.
  void CheckWallBlocking();
  /// Snaps a local tilt under 10 degrees (either way) to zero.
  void ResetRotation();
  /// `angle` modulo 360, mapped to (-180, 180].
  static float NormalizeAngle(float angle);

  // ---- Aim ----
  /// Traces the aim and bends the spear once per swing.
  void Aiming();
  /// Traces the aim from the lancer along launchDir and draws both lines; sets aimHit.
  void UpdateAimPreview();
  void NoHitCase();
  void NormalWall(glm::vec3 origin, glm::vec3 direction);
  void MirrorAimLogic();
  void MetalAimLogic();
  /// The bounced path of MirrorAimLogic and MetalAimLogic; `offMetal`: its first wall is a metal one.
  void BouncedAim(bool offMetal);
  void ResetAimLines(glm::vec3 start);
  bool TraceAimLeg(glm::vec3 from, glm::vec3 direction, bool metalSeen, physics::RaycastHit& hit);
  /// Any collider of enemyLayer (triggers included) on the segment.
  bool IsEnemyBetween(glm::vec3 origin, glm::vec3 direction, float maxDistance);
  /// Adds to `hitsThisFrame` every enemy whose collider (on enemyLayer, triggers included) is on the
  /// segment.
  void CollectEnemiesBetween(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                             std::vector<engine::Ref<level_objects::Enemy>>& hitsThisFrame);
  /// The first fire block (on the layer "TreeTrunk", triggers included) on the segment, or nullptr.
  level_objects::FireEffect* GetFireCubeBetween(glm::vec3 origin, glm::vec3 direction, float maxDistance);
  /// Scares the enemies of `hits` not yet scared and calms those that left the aim.
  void ApplyEnemyShockState(const std::vector<engine::Ref<level_objects::Enemy>>& hits);

  // ---- Hits ----
  /// Skewers enemies during a shot (see player_arrow_hits.cpp).
  void OnTriggerEnter(physics::Collider& other) override;
  /// nearest := the last skewered enemy's body part nearest to `referencePoint` (first one on ties).
  void FindNearestObjects(glm::vec3 referencePoint);
  /// Some enemy of the level is still alive.
  bool HasAnyAliveEnemies() const;
  /// Death of this lancer at the hands of `killer` (which is only identified). A second call does nothing.
  void DieByOpponent(PlayerArrowController* killer);

  // ---- Flight ----
  /// First leg to just short of `targetPoint`, then its landing.
  void LaunchTo(glm::vec3 targetPoint);
  /// The remaining legs of the traced path (called by name 0.05 s after a bounced first leg).
  void LaunchToSecondTarget();
  /// Pivot set-up on face `ArrowPos` (1 top, 0 bottom) and an immediate launch along the free direction.
  void LaunchOnStart(int ArrowPos);
  /// Turns towards nextTarget and flies the refreshed aim (called by name after an aim-lock kill).
  void AimTarget();
  /// Places a pooled crack at `outHit`.
  void CrackFunc(const physics::RaycastHit& outHit);

  // ---- Computer lancer (player_arrow_ai.cpp) ----
  /// One frame of a computer lancer that may move: wait, swing with a wandering drag, release.
  void AIStep();
  /// Starts a wait of a random aiIdleDelayRange seconds.
  void BeginAIIdle();
  /// A random drag target inside the circle of radius aiDragSpeedRange, and a random retarget time.
  void PickNewAIDragTarget();
  /// A drag target pointing away from the wall that blocks the wanted turn.
  void RetargetAwayFromBlock();
  /// Hides FireParticle (called by name 2.5 s after a computer lancer is set up).
  void AIFireParticleOff();

  // ---- Multiplier gate (player_arrow_multiplier.cpp) ----
  /// The gate contact of a launched lancer: spends `other`'s gate and has it make the copies.
  void MultiplierContact(physics::Collider& other);

 protected:
  void Awake() override;
  void Update() override;

 private:
  physics::PhysicsWorld& Physics() const { return physics::PhysicsWorld::Of(GetWorld()); }
  float FrameTime() const;
  void SetUpPivot();
  void ShowAimLines(bool show);
  void ColourVisibleLine(bool enemyOnPath);
  void AppendPoint(render::LineRenderer* line, glm::vec3 point);
  void PlaceMirrorPoint(glm::vec3 hitPoint, glm::vec3 reflected);
  void Bend();
  void Straighten();
  void ResumeIdle();
  /// Turns the spear model end for end, when it has an object of its own, so its point leads along `dir`.
  void PointTipAlong(glm::vec3 dir);
  /// Stops the body, makes it kinematic and hangs the lancer under its pivot, tilt reset.
  void SettleOnPivot(bool attach);
  void FirstLegLanded();
  void LegStarted(glm::vec3 end, glm::vec3 dir);
  /// `next` is the direction of the following leg (zero after the last).
  void LegEnded(glm::vec3 dir, glm::vec3 next, bool last);
  /// How far the leading end face lies ahead of the lancer's origin along `dir` (world units, >= 0).
  float LeadingReach(glm::vec3 dir) const;
  /// Where the lancer's origin stops so that its leading face ends wallOffset short of `point`.
  glm::vec3 StopShortOf(glm::vec3 point, glm::vec3 dir) const;
  void PathEnded();
  void ChainTurned();
  void ChainLanded();
  void PlayHitParticle(render::ParticleSystem* particle, const physics::RaycastHit& hit);
  void Shake();
  bool OnLayer(const physics::RaycastHit& hit, physics::LayerMask mask) const;
  /// The world's sounds and screens; nullptr without a gameplay scene.
  game_core::GameSounds* Sounds() const;
  game_core::LevelScreens* Screens() const;
  bool LevelWon() const;
  game_core::LevelData* Level() const;
  /// Returns true when the aim-lock chain ends the handling of this contact.
  bool EnemyHit(physics::Collider& other);
  /// The power-block contacts: fire, electric, aim lock, ice lock.
  void PowerBlockHit(physics::Collider& other);
  void PowerPicked();
  engine::Routine IceLockAfterPickUp();
  /// Hides the barrier of the fire block `fire` found by the trace, or shows it again when none was.
  void FirePreview(level_objects::FireEffect* fire);
  bool TreeTrunkLevel() const;
  void HangOnStickPoint(level_objects::Enemy& enemy, engine::Transform& joint);
  void KillSkewered(level_objects::Enemy& enemy);
  void ShowSign(const engine::Template& sign, game_core::KillSign which);
  /// Adds `event` about this lancer to the world's GameEvents.
  void Tell(game_core::GameEvent event);
  void PowerTaken(game_core::Power power);
  /// The computer part of RotateFunc: moves aiDrag, handles a blocked turn. False when the step ends here.
  bool AISteer(glm::vec2& dragDelta);
  void AISetUp();

  std::vector<physics::RaycastHit> queryHits_;  // reused by the segment queries
};

}  // namespace lancer::lancers
