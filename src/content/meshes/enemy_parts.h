#pragma once
// The enemy character's parts: a round, toy-like figure in separate pieces, so the animator can pose
// each one and the death can swap eyes, drop the hat and show the brain.

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/render/mesh.h"

namespace lancer::content {

enum class EnemyPart {
  kHip,
  kTorso,
  kHead,
  kArm,
  kHand,
  kLeg,
  kFoot,
  kEye,       // white of one eye
  kEyeDot,    // its live pupil, in the eye's frame
  kEyeCross,  // the dead eye's cross, in the eye's frame
  kHat,       // plain hat
  kJingaHat,  // knitted cap with a bobble
  kJokarHat,  // jester's cap with three points
  kShield,
  kBrain,
};

inline constexpr EnemyPart kEnemyParts[] = {
    EnemyPart::kHip, EnemyPart::kTorso,    EnemyPart::kHead,     EnemyPart::kArm,    EnemyPart::kHand,
    EnemyPart::kLeg, EnemyPart::kFoot,     EnemyPart::kEye,      EnemyPart::kEyeDot, EnemyPart::kEyeCross,
    EnemyPart::kHat, EnemyPart::kJingaHat, EnemyPart::kJokarHat, EnemyPart::kShield, EnemyPart::kBrain};

std::string_view EnemyPartName(EnemyPart part);

/// A new mesh of the part, in its own frame with the pivot at its joint: limbs hang down from the
/// shoulder or hip joint (-y), the head and torso rise from the neck or waist (+y), hats sit on y = 0,
/// the face and the shield's front look towards -z (the camera). Body parts are white, to be tinted by
/// the body material; eyes, hats, shield and brain carry their own vertex colours.
std::shared_ptr<render::Mesh> MakeEnemyPart(EnemyPart part);

/// Where a part sits in the rest pose: its object's name, its mesh (none for an empty grouping object),
/// its parent's name (empty for the root) and its local position under that parent.
struct EnemyPartSlot {
  std::string_view name;
  std::optional<EnemyPart> part;
  std::string_view parent;
  glm::vec3 localPosition;
};

/// The whole character in the rest pose, parents before children, facing -z: about 2.5 units tall
/// without a hat, its feet on y = 0 of the root object that holds the rig.
std::span<const EnemyPartSlot> EnemyRig();

}  // namespace lancer::content
