/*
 * Builds the meshes of an enemy's parts from simple coloured solids and describes how the parts
 * hang together. MakeEnemyPart adds the pieces of one part to a single MeshBuilder, placing each
 * with Place, and names the result through EnemyPartName. EnemyRig is a separate table that gives
 * each slot its part, its parent's name and its offset. Parts are modelled around the origin of
 * their slot, so the shapes and the offsets in the table have to be changed together.
 */
#include "content/meshes/enemy_parts.h"

#include <array>

#include <glm/ext/matrix_transform.hpp>

#include "content/meshes/mesh_builder.h"
#include "content/meshes/primitives.h"
#include "platform/engine/rotation.h"

namespace lancer::content {
namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kEyeWhite{0.98f, 0.98f, 1.0f, 1};
constexpr Color kInk{0.08f, 0.08f, 0.11f, 1};
constexpr Color kNavy{0.2f, 0.23f, 0.33f, 1};
constexpr Color kRed{0.92f, 0.27f, 0.25f, 1};
constexpr Color kCoral{0.98f, 0.5f, 0.33f, 1};
constexpr Color kPurple{0.55f, 0.32f, 0.85f, 1};
constexpr Color kLime{0.5f, 0.85f, 0.3f, 1};
constexpr Color kGold{1.0f, 0.8f, 0.22f, 1};
constexpr Color kBlue{0.26f, 0.52f, 0.95f, 1};
constexpr Color kSilver{0.8f, 0.84f, 0.9f, 1};
constexpr Color kPink{1.0f, 0.62f, 0.72f, 1};

// The product applies scale first, then rotation, then translation, so the position is not scaled.
// With scale 0.5 and position y 1, a point at y 2 ends at 2 * 0.5 + 1 = 2.
glm::mat4 Place(glm::vec3 position, glm::vec3 eulerDegrees = {0, 0, 0}, glm::vec3 scale = {1, 1, 1}) {
  return glm::translate(glm::mat4(1), position) * glm::mat4_cast(engine::Euler(eulerDegrees)) *
         glm::scale(glm::mat4(1), scale);
}

// The colour is set before appending so that the piece doesn't take on that of the previous one.
// `piece` is dereferenced and must not be null.
void Add(MeshBuilder& builder, Color color, const std::shared_ptr<render::Mesh>& piece, const glm::mat4& at) {
  builder.SetColor(color);
  builder.Append(*piece, at);
}

void BuildJokarHat(MeshBuilder& b) {
  Add(b, kGold, MakeCylinder(0.34f, 0.1f, 28), Place({0, 0.05f, 0}));
  constexpr float kHorn = 0.46f;
  const std::array<float, 3> tilts{-52, 0, 52};
  for (std::size_t i = 0; i < tilts.size(); ++i) {
    // The shifts below are multiplied on the right of `base`, so they run along the tilted axis.
    // Each horn moves out by half its length, 0.23, and the ball by the full 0.46 to sit at the
    // tip; on the upright horn that is y 0.08 + 0.46 = 0.54.
    const glm::mat4 base = Place({0, 0.08f, 0}, {0, 0, tilts[i]});
    Add(b, i == 1 ? kLime : kPurple, MakeFrustum(0.13f, 0.0f, kHorn, 20),
        base * glm::translate(glm::mat4(1), {0, kHorn * 0.5f, 0}));
    Add(b, kGold, MakeSphere(0.065f, 14, 10), base * glm::translate(glm::mat4(1), {0, kHorn, 0}));
  }
}

}  // namespace

std::string_view EnemyPartName(EnemyPart part) {
  // There is no default case, so a compiler that checks switches over enums can point out an
  // enumerator without a name.
  switch (part) {
    case EnemyPart::kHip:
      return "hip";
    case EnemyPart::kTorso:
      return "torso";
    case EnemyPart::kHead:
      return "head";
    case EnemyPart::kArm:
      return "arm";
    case EnemyPart::kHand:
      return "hand";
    case EnemyPart::kLeg:
      return "leg";
    case EnemyPart::kFoot:
      return "foot";
    case EnemyPart::kEye:
      return "eye";
    case EnemyPart::kEyeDot:
      return "eye dot";
    case EnemyPart::kEyeCross:
      return "eye cross";
    case EnemyPart::kHat:
      return "hat";
    case EnemyPart::kJingaHat:
      return "jinga hat";
    case EnemyPart::kJokarHat:
      return "jokar hat";
    case EnemyPart::kShield:
      return "shield";
    case EnemyPart::kBrain:
      return "brain";
  }
  return "?";
}

// Each call builds a new mesh, so a caller that wants to share one has to keep it. A value outside
// the enum reaches Build with no pieces and the name "?".
std::shared_ptr<render::Mesh> MakeEnemyPart(EnemyPart part) {
  MeshBuilder b;
  switch (part) {
    case EnemyPart::kHip:
      Add(b, kWhite, MakeRoundedBox({0.62f, 0.3f, 0.42f}, 0.12f, 4), Place({0, 0, 0}));
      break;
    case EnemyPart::kTorso:
      Add(b, kWhite, MakeCapsule(0.34f, 0.86f, 28, 16), Place({0, 0.38f, 0}));
      break;
    case EnemyPart::kHead:
      Add(b, kWhite, MakeSphere(0.42f, 32, 20), Place({0, 0.42f, 0}));
      break;
    case EnemyPart::kArm:
      // Centred below the origin so that the arm hangs from its slot and turns about its upper
      // end; the leg does the same.
      Add(b, kWhite, MakeCapsule(0.1f, 0.6f, 16, 10), Place({0, -0.26f, 0}));
      break;
    case EnemyPart::kHand:
      Add(b, kWhite, MakeSphere(0.12f, 16, 10), Place({0, 0, 0}));
      break;
    case EnemyPart::kLeg:
      Add(b, kWhite, MakeCapsule(0.13f, 0.62f, 16, 10), Place({0, -0.28f, 0}));
      break;
    case EnemyPart::kFoot:
      Add(b, kWhite, MakeRoundedBox({0.22f, 0.14f, 0.34f}, 0.06f, 3), Place({0, -0.05f, -0.06f}));
      break;
    case EnemyPart::kEye:
      Add(b, kEyeWhite, MakeSphere(0.12f, 20, 14), Place({0, 0, 0}, {0, 0, 0}, {1, 1, 0.6f}));
      break;
    case EnemyPart::kEyeDot:
      // The front is towards negative z. The flattened eye reaches 0.12 * 0.6 = 0.072 forward,
      // while this dot reaches 0.07 + 0.055 * 0.5 = 0.0975, so it shows in front of the white.
      Add(b, kInk, MakeSphere(0.055f, 16, 10), Place({0, 0, -0.07f}, {0, 0, 0}, {1, 1, 0.5f}));
      break;
    case EnemyPart::kEyeCross:
      for (float tilt : {45.0f, -45.0f}) {
        // The bars are centred at z -0.08, just beyond the eye's front at -0.072, so the cross is
        // not buried in it.
        Add(b, kInk, MakeRoundedBox({0.2f, 0.045f, 0.03f}, 0.015f, 2), Place({0, 0, -0.08f}, {0, 0, tilt}));
      }
      break;
    case EnemyPart::kHat:
      Add(b, kNavy, MakeCylinder(0.36f, 0.04f, 32), Place({0, 0.02f, 0}));
      Add(b, kNavy, MakeFrustum(0.26f, 0.24f, 0.34f, 32), Place({0, 0.2f, 0}));
      // The radius of 0.265 is slightly more than the crown's widest, 0.26, so the band covers the
      // crown instead of sharing its surface.
      Add(b, kRed, MakeCylinder(0.265f, 0.07f, 32), Place({0, 0.08f, 0}));
      break;
    case EnemyPart::kJingaHat: {
      Profile dome;
      // The arc runs from the top of the dome at (0, 0.35) down to the rim at (0.33, 0.02), and
      // the segment returns to the axis to close the underside. The two must meet at the rim, so a
      // new radius has to be changed in both.
      dome.Arc({0, 0.02f}, 0.33f, 90, 0, 10).Segment({0.33f, 0.02f}, {0, 0.02f});
      Add(b, kCoral, Lathe(dome, 28), Place({0, 0, 0}));
      Add(b, kWhite, MakeCylinder(0.345f, 0.1f, 28), Place({0, 0.04f, 0}));
      Add(b, kWhite, MakeSphere(0.1f, 16, 10), Place({0, 0.37f, 0}));
      break;
    }
    case EnemyPart::kJokarHat:
      BuildJokarHat(b);
      break;
    case EnemyPart::kShield:
      // The quarter turn about x points the cylinder's axis along z, so the disc faces forward.
      Add(b, kSilver, MakeCylinder(0.44f, 0.05f, 36), Place({0, 0, 0}, {90, 0, 0}));
      // Smaller but thicker than the silver disc: it stands out 0.04 - 0.025 = 0.015 on each face
      // and leaves the silver visible as a rim from 0.4 to 0.44.
      Add(b, kBlue, MakeCylinder(0.4f, 0.08f, 36), Place({0, 0, 0}, {90, 0, 0}));
      Add(b, kGold, MakeSphere(0.11f, 16, 10), Place({0, 0, -0.04f}, {0, 0, 0}, {1, 1, 0.6f}));
      break;
    case EnemyPart::kBrain:
      for (float side : {-1.0f, 1.0f}) {
        // Each half is 0.2 * 0.75 = 0.15 wide to either side of its centre at 0.1, so the halves
        // overlap by 0.05 past the middle and leave no gap.
        Add(b, kPink, MakeSphere(0.2f, 20, 14), Place({side * 0.1f, 0, 0}, {0, 0, 0}, {0.75f, 0.8f, 1.1f}));
        for (float z : {-0.12f, 0.0f, 0.12f}) {
          Add(b, kPink, MakeSphere(0.07f, 12, 8), Place({side * 0.1f, 0.13f, z}));
        }
      }
      break;
  }
  // The names match the part, so a shared mesh reads well in a trace or inspector.
  return b.Build(std::string(EnemyPartName(part)));
}

// Offsets are relative to the parent, and each parent is listed before its children, so one pass
// can build the hierarchy. Parents are found by exact name, case included. With no rotation a foot
// sits at 0.86 - 0.08 - 0.66 = 0.12, and its box reaches 0.12 below that, which puts the sole at y
// 0.
std::span<const EnemyPartSlot> EnemyRig() {
  // Static storage keeps the returned span valid after the call. EyeParent has no part of its own
  // and only carries the two eyes.
  static const EnemyPartSlot kRig[] = {
      {"hip", EnemyPart::kHip, "", {0, 0.86f, 0}},
      {"torso", EnemyPart::kTorso, "hip", {0, 0.1f, 0}},
      {"head", EnemyPart::kHead, "torso", {0, 0.76f, 0}},
      {"EyeParent", std::nullopt, "head", {0, 0.48f, -0.36f}},
      {"LeftEye", EnemyPart::kEye, "EyeParent", {-0.15f, 0, 0}},
      {"RightEye", EnemyPart::kEye, "EyeParent", {0.15f, 0, 0}},
      {"LeftEyeDot", EnemyPart::kEyeDot, "LeftEye", {0, 0, 0}},
      {"RightEyeDot", EnemyPart::kEyeDot, "RightEye", {0, 0, 0}},
      {"LeftEyeCross", EnemyPart::kEyeCross, "LeftEye", {0, 0, 0}},
      {"RightEyeCross", EnemyPart::kEyeCross, "RightEye", {0, 0, 0}},
      {"hat", EnemyPart::kHat, "head", {0, 0.78f, 0}},
      {"jingaHat", EnemyPart::kJingaHat, "head", {0, 0.74f, 0}},
      {"JokarHat", EnemyPart::kJokarHat, "head", {0, 0.76f, 0}},
      {"BrainMesh", EnemyPart::kBrain, "head", {0, 0.5f, 0}},
      {"LeftArm", EnemyPart::kArm, "torso", {-0.42f, 0.62f, 0}},
      {"RightArm", EnemyPart::kArm, "torso", {0.42f, 0.62f, 0}},
      {"LeftHand", EnemyPart::kHand, "LeftArm", {0, -0.58f, 0}},
      {"RightHand", EnemyPart::kHand, "RightArm", {0, -0.58f, 0}},
      {"shield", EnemyPart::kShield, "LeftHand", {0.12f, 0.15f, -0.4f}},
      {"LeftLeg", EnemyPart::kLeg, "hip", {-0.17f, -0.08f, 0}},
      {"RightLeg", EnemyPart::kLeg, "hip", {0.17f, -0.08f, 0}},
      {"LeftFoot", EnemyPart::kFoot, "LeftLeg", {0, -0.66f, 0}},
      {"RightFoot", EnemyPart::kFoot, "RightLeg", {0, -0.66f, 0}},
  };
  return kRig;
}

}  // namespace lancer::content
