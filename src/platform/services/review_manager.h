#pragma once
// Simulation of the platform's in-app review flow: a request for a review token, then the launch of the
// review with it. Each step succeeds or fails per the service profile.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/async_operation.h"

namespace lancer::services {

class ServiceHub;

/// The token a successful request gives, needed to launch the flow.
struct PlayReviewInfo {
  int token = 0;
};

/// One asynchronous step: done once the platform has answered, on the main thread.
class ReviewOperation {
 public:
  const engine::AsyncOperation& Operation() const { return done_; }
  bool IsDone() const { return done_.IsDone(); }
  /// Empty on success; meaningful once done.
  const std::string& Error() const { return result_->error; }
  /// The token of a successful request.
  const std::optional<PlayReviewInfo>& Info() const { return result_->info; }

 private:
  friend class ReviewManager;
  struct Result {
    std::string error;
    std::optional<PlayReviewInfo> info;
  };
  engine::AsyncOperation done_;
  std::shared_ptr<Result> result_ = std::make_shared<Result>();
};

/// Main thread only.
class ReviewManager {
 public:
  explicit ReviewManager(ServiceHub& hub) : hub_(hub) {}

  ReviewOperation RequestReviewFlow();
  ReviewOperation LaunchReviewFlow(const PlayReviewInfo& info);

 private:
  ServiceHub& hub_;
};

}  // namespace lancer::services
