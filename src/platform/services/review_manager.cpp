/*
 * Both review steps are answered through the hub's timed actions, so even a zero latency completes
 * in a frame pass after the caller holds the operation.
 */
#include "platform/services/review_manager.h"

#include "platform/services/service_hub.h"

namespace lancer::services {

ReviewOperation ReviewManager::RequestReviewFlow() {
  const ReviewProfile& profile = hub_.Profile().review;
  hub_.Record("review", "request-flow");
  ReviewOperation operation;
  // The captured copy shares result_ with the returned operation, so the caller sees what is
  // written here.
  hub_.After(profile.requestLatencySeconds, [&hub = hub_, operation, error = profile.requestError]() mutable {
    operation.result_->error = error;
    if (error.empty()) operation.result_->info = PlayReviewInfo{1};
    hub.Record("review", "request-flow-completed", {{"error", error}});
    // Completed last, so error and info are set before the operation reads as done.
    operation.done_.Complete();
  });
  return operation;
}

ReviewOperation ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info) {
  const ReviewProfile& profile = hub_.Profile().review;
  // The token is recorded but not checked; the profile alone decides the outcome.
  hub_.Record("review", "launch-flow", {{"token", info.token}});
  ReviewOperation operation;
  hub_.After(profile.launchLatencySeconds, [&hub = hub_, operation, error = profile.launchError]() mutable {
    operation.result_->error = error;
    hub.Record("review", "launch-flow-completed", {{"error", error}});
    operation.done_.Complete();
  });
  return operation;
}

}  // namespace lancer::services
