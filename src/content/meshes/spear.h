#pragma once
// The lancer's model: a spear lying along its local y axis, with a "bend" blend shape.

#include <memory>

#include "platform/render/mesh.h"

namespace lancer::content {

/// Shape of the spear; defaults fit the lancer, whose end faces sit at y = -1 and y = +1.
struct SpearDef {
  float length = 2;  // from the butt's end to the tip's point, centred on the origin
  float shaftRadius = 0.06f;
  float tipLength = 0.42f;
  float tipRadius = 0.14f;
  /// Degrees each end turns at weight 100; the middle stays put, the ends swing towards +x.
  float bendDegrees = 50;
  int slices = 16;
  int shaftRings = 24;  // bands along the shaft, so the bend reads as a smooth curve
};

inline constexpr const char* kSpearBendShape = "bend";

/// Shaft (wood), collar and butt (gold) and tip (steel, pointing to +y), in vertex colours; blend shape 0
/// "bend" curves the whole spear into a circular arc like a drawn bow, keeping its length along the axis.
std::shared_ptr<render::Mesh> MakeSpear(const SpearDef& def = {});

}  // namespace lancer::content
