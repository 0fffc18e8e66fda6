#pragma once
// A user-interface text: what a label shows. The desktop front end draws it; headless runs read it.

#include <string>

#include "platform/engine/component.h"

namespace lancer::render {

/// Plain data. Main thread only.
class Text : public engine::Component {
 public:
  std::string text;
};

}  // namespace lancer::render
