#pragma once
// The colour type of render data.

#include <glm/vec4.hpp>

namespace lancer::render {

/// RGBA, each channel 0..1 (not clamped: HDR emission may exceed 1).
using Color = glm::vec4;

}  // namespace lancer::render
