#pragma once
// The lancer's template: the bending spear, its faces and stick points, body, aim lines, hit sparks,
// the joint that holds a skewered enemy, the kill signs and what a dead lancer leaves.

#include <array>
#include <memory>
#include <string_view>

#include "platform/engine/template.h"

namespace lancer::content {

struct GameAssets;

/// What differs between the lancers built from the one template.
struct LancerLook {
  bool isCloneObj = false;
  bool isAIObj = false;
};

/// How far (world units) the spear model reaches past each end face: the faces stop just short of a
/// surface, so a landed spear shows its point sunk this deep, less the lancer's `wallOffset`.
inline constexpr float kSpearPastFace = 0.18f;

/// The resting spear's idle sway: its largest angle (degrees) and the seconds of one sway back and forth.
inline constexpr float kIdleSwayDegrees = 1.5f;
inline constexpr float kIdleSwaySeconds = 2.4f;

/// The four kill signs.
enum class KillSign { kHeadShot, kDouble, kTriple, kMaster };

/// The kill signs' object names, by KillSign: what a shown sign is called in the scene.
inline constexpr std::array<std::string_view, 4> kKillSignNames = {"HeadShotSign", "DoubleKillSign",
                                                                   "TripleKillSign", "MasterKillSign"};

/// Seconds a kill sign stays before it destroys itself.
inline constexpr float kKillSignSeconds = 1.6f;

/// A floating badge facing the camera that pops in and goes after kKillSignSeconds.
engine::Template KillSignTemplate(KillSign sign);

/// The inactive joint object that ties a skewered body part to a stick point: a kinematic body with a
/// joint free to turn, so the body hangs and swings. The lancer sets the connected body and activates it.
engine::Template LancerJointTemplate();

/// Seconds the dead lancer's spear and burst stay.
inline constexpr float kDeadLancerSeconds = 3;

/// What a lancer killed by an opponent leaves: its spear falling under gravity, and a burst of particles.
/// Both destroy themselves after kDeadLancerSeconds.
engine::Template DeadLancerTemplate();
engine::Template DeadLancerParticleTemplate();

/// The lancer template named "PlayerArrow". Copies are tagged "Player" on the player layer and pivot on
/// their bottom face at set-up. `assets` is kept by the template.
engine::Template LancerTemplate(std::shared_ptr<const GameAssets> assets, LancerLook look = {});

}  // namespace lancer::content
