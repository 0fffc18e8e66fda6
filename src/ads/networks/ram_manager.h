#pragma once
// A diagnostic display of the memory figures, filled once shortly after start.

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/text.h"

namespace lancer::ads {

/// Main thread only.
class RamManager : public engine::Component {
 public:
  engine::Ref<render::Text> TotalRAM;
  engine::Ref<render::Text> AvailableRAM;
  engine::Ref<render::Text> RAMNeeded;
  engine::Ref<render::Text> RAMThreshold;

 protected:
  void Start() override { StartRoutine("ShowRam", ShowRam()); }

 private:
  engine::Routine ShowRam();
};

}  // namespace lancer::ads
