#pragma once
// Starts GameAnalytics with its object, and offers one event that shows the service is reached.

#include "platform/engine/component.h"

namespace lancer::analytics {

/// Main thread only.
class GAEvents : public engine::Component {
 public:
  /// The design event "GA Is Working Properly".
  void EventTest();

 protected:
  void Start() override;
};

}  // namespace lancer::analytics
