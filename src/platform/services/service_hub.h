#pragma once
// The simulated outside services of one run, and the way their answers reach the main thread.

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/world_system.h"
#include "platform/services/service_profile.h"
#include "platform/services/service_recorder.h"

namespace lancer::engine {
class World;
}

namespace lancer::services {

class AdjustService;
class AdMobSdk;
class EventDelivery;
class AndroidBridge;
class AppMetricaService;
class ConfigurationService;
class FirebaseApp;
class GameAnalyticsService;
class MaxSdk;

/// Owns the simulations for one World (one app run), created with world.GetSystem<ServiceHub>() and
/// configured once before first use. Answers that the real services deliver later are delivered in the
/// hub's frame pass (after Update, routines and delayed calls), on the main thread, in the order of their
/// due times; answers the real services deliver on worker threads run on worker threads here too.
class ServiceHub final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kServices;

  explicit ServiceHub(engine::World& world);
  /// Joins every worker thread and stops the SDKs' delivery threads (they run what was handed to them);
  /// actions still pending are dropped.
  ~ServiceHub() override;

  /// Sets the profile and the folder in which services keep their own files between runs (Firebase's
  /// activated values). Main thread, before any service is used; the default is the shipped profile
  /// with no folder (nothing kept).
  void Configure(ServiceProfile profile, std::filesystem::path dataDir);
  const ServiceProfile& Profile() const { return profile_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  /// The settings the configuration service delivers for payload source "embedded", as JSON text of an
  /// object, e.g. {"RemoteJsonValues": <the shipped document>}. Without one, "embedded" delivers {}.
  /// Main thread; read at each fetch's completion.
  void SetEmbeddedPayload(std::string settingsJson) { embeddedPayload_ = std::move(settingsJson); }
  const std::optional<std::string>& EmbeddedPayload() const { return embeddedPayload_; }

  ServiceRecorder& Recorder() { return recorder_; }
  /// Seeded from the profile. Main thread only.
  std::mt19937_64& Random() { return random_; }

  /// The services, each created on first use and living as long as the hub. Main thread; a worker that
  /// needs one is handed the reference.
  ConfigurationService& ConfigService();
  FirebaseApp& Firebase();
  GameAnalyticsService& GameAnalytics();
  AndroidBridge& Android();
  AdMobSdk& AdMob();
  MaxSdk& Max();
  AppMetricaService& AppMetrica();
  AdjustService& Adjust();

  /// Real seconds since the world started (the time stamp of records). Any thread.
  double Now() const;
  /// Records one event with the current time. Any thread.
  void Record(std::string service, std::string kind, nlohmann::json fields = nlohmann::json::object());

  /// Runs `action` on the main thread once `realSeconds` of real time have passed. Any thread; from a
  /// worker the delay counts from the real time of the hub's last frame pass.
  void After(double realSeconds, std::function<void()> action);
  /// Runs `action` on the main thread in the next frame's pass. Any thread.
  void PostToMainThread(std::function<void()> action);
  /// Runs `work` on a new worker thread; the hub joins it at teardown (work started during teardown is
  /// dropped). An exception `work` throws is logged as an error and goes no further. Any thread.
  void RunOnWorker(std::function<void()> work);

  void FrameUpdate() override;

 private:
  struct Timed {
    double due;
    std::uint64_t order;
    std::function<void()> action;
  };

  friend class EventDelivery;
  // An answer's handler, a worker's job or an SDK callback that throws must not take the run down with
  // it: the exception is logged as an error. Any thread.
  static void RunGuarded(const std::function<void()>& action);
  // An SDK's persistent delivery thread reports when it has work, so that the frame pass waits for it as
  // for any worker. Any thread; never called with the hub's lock held by the caller.
  void WorkerStarted();
  void WorkerFinished();
  void AddDelivery(EventDelivery& delivery);
  void RemoveDelivery(EventDelivery& delivery);

  bool AnyServiceCreated() const;

  engine::World& world_;
  std::thread::id mainThread_;
  ServiceProfile profile_;
  std::filesystem::path dataDir_;
  std::optional<std::string> embeddedPayload_;
  ServiceRecorder recorder_;
  std::mt19937_64 random_;
  mutable std::mutex mutex_;  // guards timed_, nextOrder_, posted_, workers_, stopping_, deliveries_, clock_
  std::vector<Timed> timed_;
  std::uint64_t nextOrder_ = 0;
  std::vector<std::function<void()>> posted_;
  std::vector<std::thread> workers_;
  std::size_t busyWorkers_ = 0;  // started and not yet finished
  std::condition_variable workersIdle_;
  bool stopping_ = false;
  double clock_ = 0;                        // copy of the world's real time for other threads
  std::vector<EventDelivery*> deliveries_;  // the services' delivery threads; outlives the services
  std::unique_ptr<ConfigurationService> configService_;
  std::unique_ptr<FirebaseApp> firebase_;
  std::unique_ptr<GameAnalyticsService> gameAnalytics_;
  std::unique_ptr<AndroidBridge> android_;
  std::unique_ptr<AdMobSdk> admob_;
  std::unique_ptr<MaxSdk> max_;
  std::unique_ptr<AppMetricaService> appMetrica_;
  std::unique_ptr<AdjustService> adjust_;
};

}  // namespace lancer::services
