// The lancer's hits: skewering enemies in flight, the kills of a shot and their signs, the aim-lock
// chain, and the lancer's own death at the hands of an opponent.

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "game_core/game_events.h"
#include "game_core/game_feedback.h"
#include "game_core/game_manager.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/aim_lock.h"
#include "level_objects/attached_body.h"
#include "level_objects/electric_effect.h"
#include "level_objects/enemy.h"
#include "level_objects/fire_effect.h"
#include "level_objects/ice_lock.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/line_renderer.h"
#include "platform/tween/tween.h"

namespace lancer::lancers {

namespace {

// Where a kill sign floats, from the body part it names.
constexpr glm::vec3 kSignOffset{0, 5, -5.5f};
constexpr float kAimLockTurnDelay = 0.025f;

// A reference that is unset or whose object is gone is skipped, so callers need no check of their
// own.
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* target = object.Get()) target->SetActive(show);
}

}  // namespace

// The manager's current level wins; the lancer's own reference serves only when there is no
// manager or it has no level. Either way the result can be null, so callers test it.
game_core::LevelData* PlayerArrowController::Level() const {
  if (const game_core::GameManager* manager = Manager.Get()) {
    if (game_core::LevelData* level = manager->CurrentLevelData.Get()) return level;
  }
  return currentLevelData.Get();
}

// EnemyHit returns true only while the aim lock is held, and then the contact ends here. After an
// ordinary kill it returns false, and the same collider still goes through the gate and power
// checks.
void PlayerArrowController::OnTriggerEnter(physics::Collider& other) {
  if (other.GetGameObject().Tag() == "Enemy" && isLaunched && !isIceLocked && EnemyHit(other)) return;
  MultiplierContact(other);
  PowerBlockHit(other);
}

// Works only in flight: a block touched while the lancer rests is neither picked nor counted.
void PlayerArrowController::PowerBlockHit(physics::Collider& other) {
  if (!isLaunched) return;
  const std::string& tag = other.GetGameObject().Tag();
  // A block without its component still gives the power.
  if (tag == "Fire") {
    if (auto* block = other.GetComponent<level_objects::FireEffect>()) block->FirePicked();
    Show(FireParticle, true);
    // Tested before the flag is set, so the event marks the change from not carrying to carrying.
    // A second block taken while the power is still held plays the effects again but sends no
    // second event.
    if (!isFireEffect) PowerTaken(game_core::Power::kFire);
    isFireEffect = true;
    PowerPicked();
  } else if (tag == "Electric") {
    if (auto* block = other.GetComponent<level_objects::ElectricEffect>()) block->ElectricPicked();
    Show(ElectricParticle, true);
    if (!isElectricEffect) PowerTaken(game_core::Power::kElectric);
    isElectricEffect = true;
    PowerPicked();
  } else if (tag == "AimLock") {
    if (auto* block = other.GetComponent<level_objects::AimLock>()) block->AimLockPicked();
    Show(AimLockParticle, true);
    if (!isAimLocked) PowerTaken(game_core::Power::kAimLock);
    isAimLocked = true;
    PowerPicked();
  } else if (tag == "IceLock") {
    if (auto* block = other.GetComponent<level_objects::IceLock>()) block->IceLockPicked();
    Show(IceLockParticle, true);
    // In real time: the slow motion of a last kill must not hold the lock back.
    StartRoutine("IceLockAfterPickUp", IceLockAfterPickUp());
    PowerPicked();
  }
}

// The flag rises only after the wait, so enemies met during the delay can still be skewered. It is
// tested after the wait too, so a lock that came into force meanwhile is not announced twice.
engine::Routine PlayerArrowController::IceLockAfterPickUp() {
  co_await engine::WaitForSecondsRealtime(kIceLockDelay);
  if (!isIceLocked) PowerTaken(game_core::Power::kIceLock);
  isIceLocked = true;
}

void PlayerArrowController::PowerTaken(game_core::Power power) {
  Tell({.kind = game_core::GameEventKind::kPowerPicked, .power = power});
}

// Takes the event by value and stamps this lancer as its subject, which is why callers leave that
// field out.
void PlayerArrowController::Tell(game_core::GameEvent event) {
  event.subject = engine::Ref<engine::Component>(*this);
  game_core::GameEvents::Of(GetWorld()).Add(std::move(event));
}

void PlayerArrowController::PowerPicked() {
  if (game_core::LevelScreens* screens = Screens()) screens->SetCamZoomValue();
  if (Sounds()) Sounds()->PlayMultiPickSound();
}

// Returns true when the aim lock takes over the contact, false when the flight simply goes on.
// Without an Enemy component it returns before anything is changed.
bool PlayerArrowController::EnemyHit(physics::Collider& other) {
  auto* enemy = other.GetComponent<level_objects::Enemy>();
  if (!enemy) return false;
  // Off the enemy layer and untagged, with its collider off: no second skewering, no later check.
  engine::GameObject& object = other.GetGameObject();
  object.SetLayer(physics::Layers::kDefault);
  object.SetTag("Untagged");
  other.SetEnabled(false);
  // Must come before FindNearestObjects, which searches the parts of the last enemy in this list.
  enemyGet.emplace_back(*enemy);

  FindNearestObjects(other.ClosestPoint(GetTransform().Position()));
  engine::GameObject* part = nearest.Get();
  auto* attached = part ? part->GetComponent<level_objects::AttachedBody>() : nullptr;
  // Set before the signs and the joint, since both read it: ShowSign for its position, the joint
  // for the body it ties.
  if (attached) attachbody = attached->body;
  if (attached && attached->isHead) ShowSign(headShotSprite, game_core::KillSign::HeadShotSign);

  if (configureableTemplate.build && part) {
    engine::GameObject& joint = GetWorld().Instantiate(configureableTemplate);
    ConfiguredObj.emplace_back(joint.GetTransform());
    maxIndex = static_cast<int>(ConfiguredObj.size()) - 1;
    joint.GetTransform().SetParent(&part->GetTransform());
    joint.GetTransform().SetLocalPosition(glm::vec3(0));
    if (auto* tie = joint.GetComponent<physics::Joint>()) {
      // With automatic anchoring off and both anchors at zero, the joint draws the body's origin
      // onto its own origin instead of keeping the distance they had when tied.
      physics::JointDef def = tie->Def();
      def.connectedBody = attachbody;
      def.autoConfigureConnectedAnchor = false;
      def.anchor = glm::vec3(0);
      def.connectedAnchor = glm::vec3(0);
      tie->SetDef(def);
    }
    joint.SetActive(true);
    enemy->DisableAnimator();
    HangOnStickPoint(*enemy, joint.GetTransform());
  } else {
    enemy->DisableAnimator();
  }

  KillSkewered(*enemy);

  // k is the number of kills before this one, and LaunchTo sets it back to zero. The first kill (k
  // = 0) shows no count sign, the second (k = 1) the double, the third (k = 2) the triple, and the
  // fourth and each later one the master sign.
  const int k = enemyCounterInOnShot;
  enemyCounterInOnShot = k + 1;
  if (k == 1) ShowSign(doubleKillSprite, game_core::KillSign::DoubleKillSign);
  if (k == 2) ShowSign(triplerKillSprite, game_core::KillSign::TripleKillSign);
  if (k + 1 >= 4) ShowSign(masterKillSprite, game_core::KillSign::MasterKillSign);

  if (!isAimLocked) return false;
  if (!HasAnyAliveEnemies()) return true;
  if (engine::GameObject* aura = AimLockParticle.Get()) {
    if (auto* sound = aura->GetComponent<audio::AudioSource>()) sound->SetEnabled(false);
  }
  // Takes the first living enemy in list order, not the closest one.
  if (game_core::LevelData* level = Level()) {
    for (const auto& candidate : level->enemies) {
      if (candidate && !candidate->isDead) {
        nextTarget = &candidate->GetTransform();
        break;
      }
    }
  }
  // The current move is not stopped here; AimTarget kills its tween when it runs, then turns the
  // lancer towards nextTarget, which therefore has to be set first.
  Invoke("AimTarget", kAimLockTurnDelay);
  return true;
}

// The enemy hangs on the end opposite the stuck face, which is the end that leads the flight. With
// no stuck face the joint keeps its present parent, the body part.
void PlayerArrowController::HangOnStickPoint(level_objects::Enemy& enemy, engine::Transform& joint) {
  if (!faceDetector) return;
  switch (faceDetector->currentStuckFace) {
    case ArrowFace::TopIsStuck:
      enemy.hitPos = 0;
      if (DownStickPoint) joint.SetParent(DownStickPoint.Get());
      modelForwardOffset = 90;
      break;
    case ArrowFace::BottomIsStuck:
      enemy.hitPos = 1;
      if (UpStickPoint) joint.SetParent(UpStickPoint.Get());
      // AimTarget adds this to the target's bearing to get the lancer's z angle. With the bottom
      // stuck the local up axis leads: a bearing of 0 gives -90 degrees, which points up along +x.
      // With the top stuck the down axis leads, hence +90.
      modelForwardOffset = -90;
      break;
    case ArrowFace::None:
      break;
  }
  // The body part stays where it was; the joint pulls it to the stick point from the next step on.
  joint.SetLocalPosition(glm::vec3(0));
}

// Fire is tested first and one kill spends one power: a lancer carrying both uses fire on the
// first enemy and electric on the second.
void PlayerArrowController::KillSkewered(level_objects::Enemy& enemy) {
  // A carried power is spent on the first kill after the pick-up. The last kill ends the level inside
  // DeadEffect.
  if (isFireEffect) {
    enemy.DeadEffect("Fire", false);
    Show(FireParticle, false);
    isFireEffect = false;
  } else if (isElectricEffect) {
    enemy.DeadEffect("Electric", false);
    Show(ElectricParticle, false);
    isElectricEffect = false;
  } else {
    enemy.DeadEffect("Normal", false);
  }
}

// Without a template or a body to place it by, neither the sign nor its event is made.
void PlayerArrowController::ShowSign(const engine::Template& sign, game_core::KillSign which) {
  const physics::RigidBody* body = attachbody.Get();
  if (!sign.build || !body) return;
  const glm::vec3 at = body->GetTransform().Position();
  engine::GameObject& copy = GetWorld().Instantiate(sign, at, glm::quat(1, 0, 0, 0));
  // The offset is in world axes, whatever the body's rotation: a part at (2, 3, 0) puts its sign
  // at (2, 8, -5.5).
  copy.GetTransform().SetPosition(at + kSignOffset);
  Tell({.kind = game_core::GameEventKind::kKillSign, .sign = which});
}

// Leaves nearest null when there is no enemy or it has no parts left; EnemyHit then kills without
// hanging the body on a joint.
void PlayerArrowController::FindNearestObjects(glm::vec3 referencePoint) {
  nearest = nullptr;
  if (enemyGet.empty() || !enemyGet.back()) return;
  float best = std::numeric_limits<float>::infinity();
  // Strictly closer only: on equal distances the earlier part wins.
  for (const auto& part : enemyGet.back()->hideObj) {
    if (!part) continue;
    const float d = glm::distance(referencePoint, part->GetTransform().Position());
    if (d < best) {
      best = d;
      nearest = part;
    }
  }
}

// No level counts as nobody alive, so EnemyHit starts no chain in that case.
bool PlayerArrowController::HasAnyAliveEnemies() const {
  const game_core::LevelData* level = Level();
  if (!level) return false;
  return std::any_of(level->enemies.begin(), level->enemies.end(),
                     [](const auto& enemy) { return enemy && !enemy->isDead; });
}

void PlayerArrowController::DieByOpponent(PlayerArrowController* killer) {
  (void)killer;
  // Later calls stop here, so one death is counted and announced once.
  if (isDead) return;
  isDead = true;
  isAiming = isTweening = isLaunched = false;
  // Both tweens drive this transform and would otherwise go on moving or turning the lancer after
  // its death.
  tween::Kill(rotateTween);
  tween::Kill(moveTween);
  ShowAimLines(false);
  if (physics::RigidBody* body = rb.Get()) {
    body->SetVelocity(glm::vec3(0));
    body->SetKinematic(true);
  }
  if (auto* collider = GetComponent<physics::Collider>()) collider->SetEnabled(false);

  engine::World& world = GetWorld();
  engine::Transform& self = GetTransform();
  if (DeadLancerTemplate.build) world.Instantiate(DeadLancerTemplate, self.Position(), self.Rotation());
  if (DeadPartic.build) {
    world.Instantiate(DeadPartic, self.Position() + glm::vec3(0, 1.5f, 0), glm::quat(1, 0, 0, 0));
  }

  game_core::LevelScreens* ui = Screens();
  if (isAIObj) {
    if (Sounds()) Sounds()->PlayAIDeadSound();
    if (game_core::LevelData* level = Level()) {
      // CountEnemyDown stands first in the condition so that the enemy is counted even when there
      // are no screens to tell.
      if (level->CountEnemyDown() && ui) ui->LastEnemyDead(&self);
    }
  } else {
    if (Sounds()) Sounds()->PlayPlayerDeadSound();
    Tell({.kind = game_core::GameEventKind::kLevelLost});
    if (ui) ui->PlayerDead(&self);
  }
  // Comes last, so the sounds, the event and the screens are handled while the object is still
  // active.
  GetGameObject().SetActive(false);
}

}  // namespace lancer::lancers
