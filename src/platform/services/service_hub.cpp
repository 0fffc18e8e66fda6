#include "platform/services/service_hub.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/engine/world.h"
#include "platform/log/log.h"
#include "platform/services/adjust.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/android_bridge.h"
#include "platform/services/appmetrica.h"
#include "platform/services/configuration_service.h"
#include "platform/services/event_delivery.h"
#include "platform/services/firebase.h"
#include "platform/services/game_analytics.h"
#include "platform/services/max_sdk.h"

namespace lancer::services {

void ServiceHub::RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& exception) {
    log::Error(std::string("Service callback failed: ") + exception.what());
  } catch (...) {
    log::Error("Service callback failed with an unknown exception");
  }
}

ServiceHub::ServiceHub(engine::World& world)
    : world_(world), mainThread_(std::this_thread::get_id()), profile_(DefaultServiceProfile()) {
  random_.seed(profile_.seed);
}

ServiceHub::~ServiceHub() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // A worker may start another one until it sees stopping_, so drain until none is left.
  for (;;) {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex_);
      joining.swap(workers_);
    }
    if (joining.empty()) break;
    for (std::thread& worker : joining) worker.join();
  }
  // Before the services go: a delivery thread runs the handlers it was handed, which may use them.
  std::vector<EventDelivery*> deliveries;
  {
    std::lock_guard lock(mutex_);
    deliveries = deliveries_;
  }
  for (EventDelivery* delivery : deliveries) delivery->Stop();
}

void ServiceHub::WorkerStarted() {
  std::lock_guard lock(mutex_);
  ++busyWorkers_;
}

void ServiceHub::WorkerFinished() {
  std::lock_guard lock(mutex_);
  --busyWorkers_;
  workersIdle_.notify_all();
}

void ServiceHub::AddDelivery(EventDelivery& delivery) {
  std::lock_guard lock(mutex_);
  deliveries_.push_back(&delivery);
}

void ServiceHub::RemoveDelivery(EventDelivery& delivery) {
  std::lock_guard lock(mutex_);
  std::erase(deliveries_, &delivery);
}

bool ServiceHub::AnyServiceCreated() const {
  return configService_ || firebase_ || gameAnalytics_ || android_ || admob_ || max_ || appMetrica_ ||
         adjust_;
}

void ServiceHub::Configure(ServiceProfile profile, std::filesystem::path dataDir) {
  assert(!AnyServiceCreated() && "ServiceHub::Configure after a service was used");
  profile_ = std::move(profile);
  dataDir_ = std::move(dataDir);
  random_.seed(profile_.seed);
}

ConfigurationService& ServiceHub::ConfigService() {
  if (!configService_) configService_ = std::make_unique<ConfigurationService>(*this);
  return *configService_;
}

FirebaseApp& ServiceHub::Firebase() {
  if (!firebase_) firebase_ = std::make_unique<FirebaseApp>(*this);
  return *firebase_;
}

GameAnalyticsService& ServiceHub::GameAnalytics() {
  if (!gameAnalytics_) gameAnalytics_ = std::make_unique<GameAnalyticsService>(*this);
  return *gameAnalytics_;
}

AndroidBridge& ServiceHub::Android() {
  if (!android_) android_ = std::make_unique<AndroidBridge>(*this);
  return *android_;
}

AdMobSdk& ServiceHub::AdMob() {
  if (!admob_) admob_ = std::make_unique<AdMobSdk>(*this);
  return *admob_;
}

MaxSdk& ServiceHub::Max() {
  if (!max_) max_ = std::make_unique<MaxSdk>(*this);
  return *max_;
}

AppMetricaService& ServiceHub::AppMetrica() {
  if (!appMetrica_) appMetrica_ = std::make_unique<AppMetricaService>(*this);
  return *appMetrica_;
}

AdjustService& ServiceHub::Adjust() {
  if (!adjust_) adjust_ = std::make_unique<AdjustService>(*this);
  return *adjust_;
}

double ServiceHub::Now() const {
  // The world's clock belongs to the main thread; other threads read the copy of the last frame pass.
  if (std::this_thread::get_id() == mainThread_) return world_.GetTime().RealTime();
  std::lock_guard lock(mutex_);
  return clock_;
}

void ServiceHub::Record(std::string service, std::string kind, nlohmann::json fields) {
  recorder_.Add({Now(), std::move(service), std::move(kind), std::move(fields)});
}

void ServiceHub::After(double realSeconds, std::function<void()> action) {
  const double now = Now();
  std::lock_guard lock(mutex_);
  timed_.push_back({now + std::max(0.0, realSeconds), nextOrder_++, std::move(action)});
}

void ServiceHub::PostToMainThread(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(action));
}

void ServiceHub::RunOnWorker(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  ++busyWorkers_;
  workers_.emplace_back([this, work = std::move(work)] {
    // An exception leaving a thread's function ends the process.
    RunGuarded(work);
    std::lock_guard done(mutex_);
    --busyWorkers_;
    workersIdle_.notify_all();
  });
}

void ServiceHub::FrameUpdate() {
  const double now = world_.GetTime().RealTime();
  std::vector<Timed> due;
  std::vector<std::function<void()>> posted;
  std::vector<std::thread> finished;
  {
    // Taking the batch out first makes anything scheduled by these actions wait for the next frame.
    std::unique_lock lock(mutex_);
    workersIdle_.wait(lock, [this] { return busyWorkers_ == 0; });
    clock_ = now;
    // Most frames have nothing to run: no batch to take out, no second wait (the lock is held
    // throughout, so no worker can have started since the first).
    if (workers_.empty() && posted_.empty() &&
        std::none_of(timed_.begin(), timed_.end(), [now](const Timed& timed) { return !(timed.due > now); }))
      return;
    finished.swap(workers_);
    auto notDue = std::stable_partition(timed_.begin(), timed_.end(),
                                        [now](const Timed& timed) { return timed.due > now; });
    due.assign(std::make_move_iterator(notDue), std::make_move_iterator(timed_.end()));
    timed_.erase(notDue, timed_.end());
    posted.swap(posted_);
  }
  std::sort(due.begin(), due.end(), [](const Timed& a, const Timed& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (std::thread& worker : finished) worker.join();
  for (const Timed& timed : due) RunGuarded(timed.action);
  for (const auto& action : posted) RunGuarded(action);
  // Events this pass raised on workers hand their work to the main thread; waiting for them here puts
  // every hand-over before the frame's end, so a run repeats exactly whatever the threads' timing.
  std::unique_lock lock(mutex_);
  workersIdle_.wait(lock, [this] { return busyWorkers_ == 0; });
}

}  // namespace lancer::services
