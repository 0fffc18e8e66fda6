#pragma once
// A headless run with a configured ServiceHub, stepped by hand, for the service tests.

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "platform/services/service_hub.h"
#include "support/test_world.h"

namespace lancer::services::testing {

class HubRun {
 public:
  explicit HubRun(ServiceProfile profile = DefaultServiceProfile(), std::filesystem::path dataDir = {})
      : hub_(world_.World().GetSystem<ServiceHub>()) {
    hub_.Configure(std::move(profile), std::move(dataDir));
  }

  ServiceHub& Hub() { return hub_; }
  lancer::testing::TestWorld& World() { return world_; }
  log::ScopedCapture& Log() { return world_.Log(); }

  void StepSeconds(double realSeconds) { world_.StepSeconds(realSeconds); }

  /// Steps frames until `done` holds, giving worker threads wall time in between; false after
  /// `wallSeconds` without it.
  bool StepUntil(const std::function<bool()>& done, double wallSeconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world_.StepFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

 private:
  lancer::testing::TestWorld world_;
  ServiceHub& hub_;
};

}  // namespace lancer::services::testing
