#pragma once
// A text that belongs to a place in the world (a floating badge's lettering): drawn facing the screen at
// its object's projected position, sized by its distance, behind the user interface.

#include <string>

#include "platform/engine/component.h"
#include "platform/render/color.h"

namespace lancer::render {

/// Plain data. Main thread only.
class WorldText : public engine::Component {
 public:
  std::string text;
  /// Line height in world units, times the object's world y scale.
  float height = 0.5f;
  /// Linear RGBA, 0..1.
  Color color{1, 1, 1, 1};
};

}  // namespace lancer::render
