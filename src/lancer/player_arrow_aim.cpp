// The lancer's aim: the traced path with its mirror and metal bounces, the two lines, and the bend.

#include <algorithm>

#include <glm/geometric.hpp>

#include "game_core/game_feedback.h"
#include "game_core/level_data.h"
#include "lancer/player_arrow_controller.h"
#include "level_objects/enemy.h"
#include "level_objects/fire_effect.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rotation.h"
#include "platform/engine/world.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_animation.h"
#include "platform/tween/tweens.h"

namespace lancer::lancers {

namespace {

constexpr render::Color kGreen{0, 1, 0, 1};
constexpr render::Color kRed{1, 0, 0, 1};
// Bounced rays start this far off the surface so they do not hit it again.
constexpr float kSurfaceOffset = 0.01f;

// A vector of almost no length gives zero instead of a division that would yield NaN or huge
// values.
glm::vec3 Normalised(glm::vec3 v) {
  const float length = glm::length(v);
  return length > 1e-5f ? v / length : glm::vec3(0);
}

bool Holds(const std::vector<engine::Ref<level_objects::Enemy>>& set, const level_objects::Enemy* enemy) {
  return std::any_of(set.begin(), set.end(), [enemy](const auto& entry) { return entry.Get() == enemy; });
}

// Needs a unit normal, and then keeps the length of d: (1, -1, 0) on a floor with normal (0, 1, 0)
// has a dot product of -1 and leaves as (1, 1, 0).
glm::vec3 Reflect(glm::vec3 d, glm::vec3 n) {
  return d - 2 * glm::dot(d, n) * n;
}

}  // namespace

bool PlayerArrowController::OnLayer(const physics::RaycastHit& hit, physics::LayerMask mask) const {
  const physics::Collider* collider = hit.collider.Get();
  return collider && mask.Contains(collider->GetGameObject().Layer());
}

// Lengthens the line by one point, which lets a bounced path be built leg by leg after
// ResetAimLines.
void PlayerArrowController::AppendPoint(render::LineRenderer* line, glm::vec3 point) {
  if (!line) return;
  const int count = line->PositionCount();
  line->SetPositionCount(count + 1);
  line->SetPosition(count, point);
}

void PlayerArrowController::ColourVisibleLine(bool enemyOnPath) {
  render::LineRenderer* line = aimLineForMetal.Get();
  if (!line || !line->GetMaterial()) return;
  // The player's line turns green on a target; a computer lancer's the other way round.
  const bool green = isAIObj ? !enemyOnPath : enemyOnPath;
  line->GetMaterial()->SetColor(green ? kGreen : kRed);
}

// The marker sits slightly along the outgoing ray, with its up axis turned to the reflected
// direction.
void PlayerArrowController::PlaceMirrorPoint(glm::vec3 hitPoint, glm::vec3 reflected) {
  engine::Transform* marker = mirrorPoint.Get();
  if (!marker) return;
  marker->SetPosition(hitPoint + kSurfaceOffset * reflected);
  marker->SetRotation(engine::LookRotation(engine::kForward, reflected));
}

// The caller passes the distance to the wall, so enemies behind it do not count. Overwrites the
// shared queryHits_ buffer, as the two queries below also do, so its contents last only until the
// next query.
bool PlayerArrowController::IsEnemyBetween(glm::vec3 origin, glm::vec3 direction, float maxDistance) {
  return Physics().RaycastAll(origin, Normalised(direction), maxDistance, enemyLayer,
                              physics::QueryTriggers::kCollide, queryHits_) > 0;
}

// Adds to the list without clearing it, so a bounced path can gather enemies over several legs. An
// enemy crossed by two legs, or hit on more than one collider, is listed once.
void PlayerArrowController::CollectEnemiesBetween(
    glm::vec3 origin, glm::vec3 direction, float maxDistance,
    std::vector<engine::Ref<level_objects::Enemy>>& hitsThisFrame) {
  Physics().RaycastAll(origin, Normalised(direction), maxDistance, enemyLayer,
                       physics::QueryTriggers::kCollide, queryHits_);
  for (const physics::RaycastHit& hit : queryHits_) {
    const physics::Collider* collider = hit.collider.Get();
    auto* enemy = collider ? collider->GetGameObject().GetComponent<level_objects::Enemy>() : nullptr;
    if (enemy && !Holds(hitsThisFrame, enemy)) hitsThisFrame.emplace_back(*enemy);
  }
}

// The direction need not have unit length, as it is normalised here; maxDistance is in world units
// either way.
level_objects::FireEffect* PlayerArrowController::GetFireCubeBetween(glm::vec3 origin, glm::vec3 direction,
                                                                     float maxDistance) {
  const physics::LayerMask trunks = physics::LayerMask::FromNames({"TreeTrunk"});
  Physics().RaycastAll(origin, Normalised(direction), maxDistance, trunks, physics::QueryTriggers::kCollide,
                       queryHits_);
  for (const physics::RaycastHit& hit : queryHits_) {
    const physics::Collider* collider = hit.collider.Get();
    if (auto* fire = collider ? collider->GetComponent<level_objects::FireEffect>() : nullptr) return fire;
  }
  return nullptr;
}

bool PlayerArrowController::TreeTrunkLevel() const {
  const game_core::LevelData* level = Level();
  return level && level->isTreeTrunkLevel;
}

void PlayerArrowController::FirePreview(level_objects::FireEffect* fire) {
  if (fire) {
    // The first block found keeps its barrier hidden until the aim leaves every block.
    if (hasRayHitOnFireEffect) return;
    // Remembered because, once the aim has left, FirePreview is called with null and could not
    // find the barrier to show again.
    fireEffectDependentObjectForTreeTrunk = fire->dependentObject;
    if (engine::GameObject* barrier = fireEffectDependentObjectForTreeTrunk.Get()) barrier->SetActive(false);
    hasRayHitOnFireEffect = true;
  } else if (hasRayHitOnFireEffect) {
    if (engine::GameObject* barrier = fireEffectDependentObjectForTreeTrunk.Get()) barrier->SetActive(true);
    hasRayHitOnFireEffect = false;
  }
}

// Compares this frame's enemies with currentlyHitEnemies, so a shock starts on entering the aim
// and is not restarted while it stays. With A and B shocked and B and C now hit, C starts, A ends
// and B is left alone.
void PlayerArrowController::ApplyEnemyShockState(const std::vector<engine::Ref<level_objects::Enemy>>& hits) {
  for (const auto& enemy : hits) {
    if (!enemy || Holds(currentlyHitEnemies, enemy.Get())) continue;
    enemy->StartElectricShock();
    currentlyHitEnemies.push_back(enemy);
  }
  // Calmed once, when the aim leaves them; entries of destroyed enemies go with them.
  std::erase_if(currentlyHitEnemies, [&hits](const engine::Ref<level_objects::Enemy>& enemy) {
    if (!enemy) return true;
    if (Holds(hits, enemy.Get())) return false;
    // Ending the shock inside the predicate works because erase_if tests each entry exactly once.
    enemy->EndElectricShock();
    return true;
  });
}

// Refreshes the preview on each call, but bends the spear only after more than 0.04 s of aiming.
// At 60 frames a second timer reads about 0.017, 0.033 and 0.05, so the third call bends it;
// isBlend then stops a repeat.
void PlayerArrowController::Aiming() {
  UpdateAimPreview();
  if (isBlend || timer >= 0.05f) return;
  timer += FrameTime();
  if (timer > 0.04f) Bend();
}

void PlayerArrowController::UpdateAimPreview() {
  const glm::vec3 o = GetTransform().Position();
  const glm::vec3 d = Normalised(launchDir);
  aimHit = {};
  if (!Physics().Raycast(o, d, aimHit, raycastDistance, wallLayer, physics::QueryTriggers::kCollide)) {
    NoHitCase();
  } else if (OnLayer(aimHit, mirrorLayer)) {
    MirrorAimLogic();
  } else if (OnLayer(aimHit, metalLayer)) {
    MetalAimLogic();
  } else {
    NormalWall(o, d);
  }
}

// Draws both lines to the full reach. aimHit is left empty, which is why a computer lancer
// releasing now does not launch.
void PlayerArrowController::NoHitCase() {
  secondTargetPoint.reset();
  const glm::vec3 o = GetTransform().Position();
  const glm::vec3 points[] = {o, o + raycastDistance * launchDir};
  if (aimLine) aimLine->SetPositions(points);
  if (aimLineForMetal) aimLineForMetal->SetPositions(points);
  ColourVisibleLine(false);
  aimHit = {};
}

void PlayerArrowController::NormalWall(glm::vec3 origin, glm::vec3 direction) {
  secondTargetPoint.reset();
  const glm::vec3 points[] = {GetTransform().Position(), aimHit.point};
  if (aimLine) aimLine->SetPositions(points);
  if (aimLineForMetal) aimLineForMetal->SetPositions(points);
  _hitsThisFrame.clear();
  // Limited to the wall's distance, so an enemy behind the wall neither colours the line nor is
  // shocked.
  ColourVisibleLine(IsEnemyBetween(origin, direction, aimHit.distance));
  CollectEnemiesBetween(origin, direction, aimHit.distance, _hitsThisFrame);
  ApplyEnemyShockState(_hitsThisFrame);
  if (TreeTrunkLevel()) FirePreview(GetFireCubeBetween(origin, direction, aimHit.distance));
}

// Cuts both lines back to the start point, dropping the last preview's path before TraceAimLeg
// appends to them.
void PlayerArrowController::ResetAimLines(glm::vec3 start) {
  if (aimLine) aimLine->SetPositions(std::span<const glm::vec3>(&start, 1));
  if (aimLineForMetal) aimLineForMetal->SetPositions(std::span<const glm::vec3>(&start, 1));
}

// One leg of a bounced aim: the walls' hit (or the end of the reach) goes on the visible line, and on the
// metal line until a metal wall has turned the path. False when the leg hits nothing.
bool PlayerArrowController::TraceAimLeg(glm::vec3 from, glm::vec3 direction, bool metalSeen,
                                        physics::RaycastHit& hit) {
  const bool found =
      Physics().Raycast(from, direction, hit, raycastDistance, wallLayer, physics::QueryTriggers::kCollide);
  const glm::vec3 end = found ? hit.point : from + raycastDistance * direction;
  AppendPoint(aimLine.Get(), end);
  if (!metalSeen) AppendPoint(aimLineForMetal.Get(), end);
  return found;
}

void PlayerArrowController::MirrorAimLogic() {
  BouncedAim(false);
}

void PlayerArrowController::MetalAimLogic() {
  BouncedAim(true);
}

// Off a first mirror, every leg scares the enemies on it, a metal wall further on sends the path on
// through walls, and mirrors go on turning it. Off a first metal wall, only the first leg scares, and a
// mirror met after it sends the path back to where the lancer is stuck.
void PlayerArrowController::BouncedAim(bool offMetal) {
  const glm::vec3 start = GetTransform().Position();
  ResetAimLines(start);
  glm::vec3 p = start;
  glm::vec3 d = launchDir;
  secondTargetPoint.reset();
  _hitsThisFrame.clear();
  bool metalSeen = false;
  bool anyEnemy = false;
  // Fire blocks are looked for only where the preview uses them.
  const bool trunks = TreeTrunkLevel();
  level_objects::FireEffect* fire = nullptr;
  for (int bounces = 0;;) {
    physics::RaycastHit h;
    if (!TraceAimLeg(p, d, metalSeen, h)) break;
    anyEnemy = anyEnemy || (!metalSeen && IsEnemyBetween(p, d, h.distance));
    if (trunks) fire = GetFireCubeBetween(p, d, h.distance);
    if (!offMetal) CollectEnemiesBetween(p, d, h.distance, _hitsThisFrame);

    const bool onMetal = OnLayer(h, metalLayer);
    const bool onMirror = !onMetal && OnLayer(h, mirrorLayer);
    if (offMetal && onMirror) {
      if (pivotforPlayer) {
        secondTargetPoint = pivotforPlayer->Position();
        AppendPoint(aimLine.Get(), *secondTargetPoint);
        const glm::vec3 back = *secondTargetPoint - h.point;
        if (trunks) fire = GetFireCubeBetween(h.point, back, glm::length(back));
      }
      break;
    }
    if (!onMetal && !onMirror) {
      secondTargetPoint.reset();
      break;
    }
    const glm::vec3 reflected = Reflect(d, h.normal);
    // The marker goes where the path first turns off a wall of the kind it met first.
    if (bounces == 0 && onMetal == offMetal) PlaceMirrorPoint(h.point, reflected);
    d = reflected;
    p = h.point + kSurfaceOffset * h.normal;
    if (onMetal && !offMetal) {
      if (trunks) fire = GetFireCubeBetween(h.point, d, raycastDistance);
      // The whole reflected ray, through walls: only enemies are looked for.
      CollectEnemiesBetween(p, d, raycastDistance, _hitsThisFrame);
    }
    metalSeen = metalSeen || onMetal;
    if (++bounces >= kMaxBounces) break;
  }
  ColourVisibleLine(anyEnemy);
  if (offMetal) {
    if (render::LineRenderer* line = aimLine.Get(); line && line->GetMaterial()) {
      line->GetMaterial()->SetColor(isAIObj ? transParentGreenColor1 : transParentGreenColor);
    }
    // Scared enemies of a metal path lie on its first leg only.
    if (aimHit.collider) CollectEnemiesBetween(start, Normalised(launchDir), aimHit.distance, _hitsThisFrame);
  }
  ApplyEnemyShockState(_hitsThisFrame);
  if (trunks) FirePreview(fire);
}

void PlayerArrowController::Bend() {
  engine::World& world = GetWorld();
  if (faceDetector) {
    switch (faceDetector->currentStuckFace) {
      case ArrowFace::TopIsStuck:
        if (faceDetector->bottomFace) faceDetector->bottomFace->SetLocalPosition({0, -0.4f, 0});
        if (Lancer) tween::LocalMoveY(*Lancer, 0.55f, 0.15f);
        // Bodies on the free end's stick point slide along with the bending spear.
        for (const auto& enemy : enemyGet) {
          if (enemy && enemy->hitPos == 0 && DownStickPoint)
            tween::LocalMoveY(*DownStickPoint, DownStickPoint->LocalPosition().y + 0.6f, 0.15f);
        }
        break;
      case ArrowFace::BottomIsStuck:
        if (faceDetector->topFace) faceDetector->topFace->SetLocalPosition({0, 0.4f, 0});
        if (Lancer) tween::LocalMoveY(*Lancer, -0.55f, 0.15f);
        for (const auto& enemy : enemyGet) {
          if (enemy && enemy->hitPos == 1 && UpStickPoint)
            tween::LocalMoveY(*UpStickPoint, UpStickPoint->LocalPosition().y - 0.6f, 0.15f);
        }
        break;
      case ArrowFace::None:
        break;
    }
  }
  if (render::SkinnedMeshRenderer* mesh = skinMesh.Get(); mesh && mesh->BlendShapeCount() > 0) {
    engine::Ref<render::SkinnedMeshRenderer> ref(mesh);
    tween::To(
        world, [ref] { return ref ? ref->BlendShapeWeight(0) : 0.0f; },
        [ref](float w) {
          if (ref) ref->SetBlendShapeWeight(0, w);
        },
        100, 0.15f)
        .SetTarget(*mesh);
  }
  isBlend = true;
  if (game_core::GameSounds* sounds = isCloneObj ? nullptr : Sounds()) sounds->PlayElasticSound();
  if (LancerAnimTween) LancerAnimTween->Play();
}

}  // namespace lancer::lancers
