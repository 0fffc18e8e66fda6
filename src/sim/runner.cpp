/*
 * Plays one scenario through a simulated world and turns it into a trace, run statistics and a
 * final state. Execute queues the steps, readies the folders and the store, then loops over
 * fixed-length frames: the world moves, scene and panel changes are read off it, the due steps
 * run, and the trace closes the frame. Service records, store events and log lines enter the same
 * trace, whose consumers feed the statistics, trace.jsonl and the kept events. A restart replaces
 * the world and its store object, while the step queues, the trace and the clock offsets carry on.
 * The final state has to be captured before the last world is torn down.
 */
#include "sim/runner.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "ads/monetization_objects.h"
#include "ads/networks/google_admob_controller.h"
#include "ads/networks/max_mediation_controller.h"
#include "ads/networks/thread_dispatcher.h"
#include "ads/placements/remote_values.h"
#include "platform/engine/world.h"
#include "platform/json/utf8_dump.h"
#include "platform/render/text.h"
#include "platform/services/admob_sdk.h"
#include "platform/services/android_bridge.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/max_sdk.h"
#include "platform/services/service_hub.h"
#include "platform/store/data_dir.h"
#include "platform/store/prefs_store.h"
#include "remote_config/remote_values_reader.h"
#include "remote_config/remote_values_tables.h"
#include "sim/final_state.h"
#include "sim/log_tap.h"

namespace lancer::sim {
namespace {

// Runs right after the hub's service pass in each frame (which waits for the workers it started): marks
// the place where the events they raised go in the trace.
class ServicePassMark final : public engine::WorldSystem {
 public:
  static constexpr engine::SystemOrder kStepOrder = engine::SystemOrder::kServicePassMark;
  explicit ServicePassMark(engine::World&) {}
  void FrameUpdate() override {
    if (trace) trace->MarkServicePass();
  }
  // StartLaunch sets this for each new world; until then it is null and FrameUpdate does nothing.
  Trace* trace = nullptr;
};

// A scratch folder for the store when the run keeps no files.
class ScratchDir {
 public:
  ~ScratchDir() {
    // The error_code form keeps a failed clean-up from throwing out of a destructor. An empty path
    // means that Make never succeeded, so there is nothing to remove.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  /// Makes the folder; the reason on failure.
  std::optional<std::string> Make() {
    std::error_code error;
    // Throws, in its plain form, when TMPDIR names no folder.
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return "no folder for temporary files: " + error.message();
    std::string pattern = (temp / "lancer-ads-sim-XXXXXX").string();
    // mkdtemp replaces the X's in place, so after success `pattern` holds the real folder name.
    // path_ is set only then, which keeps the destructor away from a folder this object did not
    // make.
    if (mkdtemp(pattern.data()) == nullptr)
      return "cannot make a scratch folder in " + temp.string() + ": " + std::strerror(errno);
    path_ = pattern;
    return std::nullopt;
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One run at a time writes into an --out folder: a second one would empty the first one's store and
// interleave their traces. The lock goes with the process, so a killed run leaves none behind.
class OutFolderLock {
 public:
  OutFolderLock() = default;
  OutFolderLock(const OutFolderLock&) = delete;
  OutFolderLock& operator=(const OutFolderLock&) = delete;
  ~OutFolderLock() {
    // Closing the descriptor releases the lock; the lock file itself stays in the folder.
    if (fd_ >= 0) ::close(fd_);
  }
  std::optional<std::string> Take(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kRunLockName;
    // O_CLOEXEC keeps the descriptor, and the lock that hangs on it, from passing to programs this
    // process executes.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return "cannot lock " + dir.string() + ": " + std::strerror(errno);
    // LOCK_NB makes a busy folder fail at once with EWOULDBLOCK instead of waiting for the other
    // run. The descriptor stays in fd_ after a refusal too, and the destructor closes it.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      return errno == EWOULDBLOCK ? "another run is writing into " + dir.string() +
                                        "; wait for it to end or choose another --out"
                                  : "cannot lock " + dir.string() + ": " + std::strerror(errno);
    }
    return std::nullopt;
  }

 private:
  int fd_ = -1;
};

// Marks a store folder as made by this tool, the only kind a later run may empty.
constexpr const char* kStoreMark = ".lancer-ads-sim-store";

// Readies `dir` as an empty store folder: made and marked when missing, emptied when it carries the mark
// or is already empty, refused when it holds anything else (a user's files).
std::optional<std::string> PrepareStoreDir(const std::filesystem::path& dir) {
  std::error_code error;
  // symlink_status does not follow links, so a link in place of the store folder is refused as
  // "not a folder" and its target is never emptied. A path that does not exist is the normal case
  // of a first run, hence the exception for that error.
  const std::filesystem::file_status status = std::filesystem::symlink_status(dir, error);
  if (error && error != std::errc::no_such_file_or_directory)
    return "cannot look at " + dir.string() + ": " + error.message();
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status))
      return dir.string() + " is not a folder; refusing to use it for the run's store";
    // Looking for a missing mark may report an error, which only means "not marked". It gets its
    // own variable so that it cannot be taken for a failure of the checks on the folder.
    std::error_code noMark;
    const bool marked =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / kStoreMark, noMark));
    error.clear();
    const bool empty = std::filesystem::is_empty(dir, error);
    if (error) return "cannot look into " + dir.string() + ": " + error.message();
    if (!marked && !empty)
      return dir.string() +
             " holds files this tool did not make; refusing to empty it (choose another --out)";
    // Every run starts from the scenario's store, never from what an earlier run left.
    std::filesystem::remove_all(dir, error);
    if (error) return "cannot empty " + dir.string() + ": " + error.message();
  }
  std::filesystem::create_directories(dir, error);
  if (error) return "cannot make " + dir.string() + ": " + error.message();
  // The mark goes in before anything else, so a run killed later leaves a folder that the next one
  // recognises. If the process dies just before this line the folder is empty, which is accepted
  // as well.
  std::ofstream mark(dir / kStoreMark);
  mark << "Made by lancer ads-sim; the next run with the same --out empties this folder.\n";
  mark.close();
  // Checked after close, because buffered text may fail to reach the disk only when it is flushed.
  if (!mark) return "cannot write " + (dir / kStoreMark).string();
  return std::nullopt;
}

// The names appear as "action" in the trace. The switch has no default, so a compiler can warn
// when a new kind is left out; "?" is reached only by a value outside the enumeration.
const char* StepKindName(Step::Kind kind) {
  switch (kind) {
    case Step::Kind::kCall:
      return "call";
    case Step::Kind::kTimeScale:
      return "time-scale";
    case Step::Kind::kPause:
      return "pause";
    case Step::Kind::kAd:
      return "ad";
    case Step::Kind::kConnectivity:
      return "connectivity";
    case Step::Kind::kRestart:
      return "restart";
    case Step::Kind::kConsentForm:
      return "consent-form";
    case Step::Kind::kMemory:
      return "memory";
    case Step::Kind::kPointer:
      return "pointer";
    case Step::Kind::kDrag:
      return "drag";
    case Step::Kind::kSwing:
      return "swing";
    case Step::Kind::kButton:
      return "button";
    case Step::Kind::kEvent:
      return "event";
  }
  return "?";
}

// One run from start to end. It keeps references to the scenario, the options and the result, and
// its queues point at the scenario's steps, so all of these must outlive it unchanged. The trace
// consumers and observers capture `this`, so the object must also stay where it was built.
class Run {
 public:
  Run(const Scenario& scenario, const RunOptions& options, RunResult& result)
      : scenario_(scenario), options_(options), result_(result), trace_(Consumers()) {
    // A copy, because the seed option and memory steps change the profile while the scenario is
    // const.
    profile_ = scenario.profile;
    if (options.seed) profile_.seed = *options.seed;
    // The host's own memory figures would make runs differ from machine to machine.
    if (!profile_.android.totalMemoryBytes) profile_.android.totalMemoryBytes = kDefaultTotalMemoryBytes;
    if (!profile_.android.availableMemoryBytes)
      profile_.android.availableMemoryBytes = kDefaultAvailableMemoryBytes;
  }

  void Execute() {
    // Only the first occurrence of each step is queued here; RunDueSteps queues the next one when
    // it takes one out. A queue therefore holds at most one entry per step, however often the step
    // repeats.
    for (const Step& step : scenario_.realSteps) Push(realQueue_, {step.at, 0, &step});
    for (const Step& step : scenario_.gameSteps) Push(gameQueue_, {step.at, 0, &step});
    if (std::optional<std::string> error = PrepareFolders()) {
      result_.outputError = std::move(*error);
      return;
    }
    // Folder errors return before this line, so outputError with `ran` false means that nothing
    // was played. A file that cannot be written at the end sets outputError with `ran` true.
    result_.ran = true;
    LogTap tap(trace_, options_.muteConsole);
    WriteInitialStore();
    StartLaunch();
    trace_.Add("scenario", "start",
               {{"name", scenario_.name},
                {"seed", profile_.seed},
                {"end", scenario_.end},
                {"endClock", scenario_.endClock == Clock::kReal ? "real" : "game"}});
    // A game clock stands still at time scale 0; the real clock bounds such a run.
    const double realLimit = scenario_.endClock == Clock::kReal
                                 ? scenario_.end
                                 : std::min(100 * scenario_.end + 3600, kMaxRunSeconds);
    // With a game-clock end of 60 s the real limit is 100 * 60 + 3600 = 9600 s, or kMaxRunSeconds
    // if that is less. RunDueSteps fills stopped_ to leave the loop early.
    while (!Ended(realLimit) && stopped_.empty()) {
      if (options_.game.beforeFrame) options_.game.beforeFrame(*world_, trace_);
      world_->StepFrame(kFrameSeconds);
      AfterFrame();
      if (options_.game.afterFrame) options_.game.afterFrame(*world_, trace_);
      // Steps run after the world has moved and AfterFrame has looked at it, so a change that a
      // step makes to a panel is noticed in the following frame.
      RunDueSteps();
      trace_.FrameDone();
      if (options_.frameDone) options_.frameDone(*world_, {RealNow(), GameNow(), Ended(realLimit)});
    }
    std::uint64_t notRun = 0;
    for (const std::vector<Due>* queue : {&realQueue_, &gameQueue_}) {
      for (const Due& due : *queue) {
        // A queue entry stands for the waiting occurrence and those after it: with 10 occurrences
        // and number 3 (counted from 0) waiting, 7 are left. The sum stops at UINT64_MAX instead
        // of wrapping, since repeat counts can be huge.
        const std::uint64_t left = due.step->occurrences - due.occurrence;
        notRun = left > UINT64_MAX - notRun ? UINT64_MAX : notRun + left;
      }
    }
    trace_.Add("scenario", "end", {{"stepsNotRun", notRun}});
    // The state, the game's own part and the end times are read from the world, so they must be
    // taken before StopLaunch destroys it.
    nlohmann::json state = CaptureFinalState(*world_);
    nlohmann::json game = options_.game.finalState ? options_.game.finalState(*world_) : nlohmann::json();
    const nlohmann::json end = {
        {"real", RealNow()}, {"game", GameNow()}, {"frame", frameOffset_ + world_->GetTime().FrameCount()}};
    StopLaunch();
    // The writer goes after StopLaunch, so that events raised by the teardown still reach the
    // file, and before the stream, because it writes into that stream.
    jsonlWriter_.reset();  // writes out what it still holds
    if (jsonl_) {
      jsonl_->close();
      if (!*jsonl_ && result_.outputError.empty())
        result_.outputError = "cannot write " + (options_.outDir / "trace.jsonl").string();
      jsonl_.reset();
    }
    result_.stopped = stopped_;
    // The counts and the summary are taken after the teardown and include what it added to the
    // trace; "state" and "end" describe the world just before it.
    result_.final = {{"scenario", scenario_.name},
                     {"seed", profile_.seed},
                     {"launches", launch_},
                     {"end", end},
                     {"state", std::move(state)},
                     {"counts", result_.stats.Counts()},
                     {"summary", result_.stats.ToJson()}};
    if (!game.is_null()) result_.final["game"] = std::move(game);
    if (!options_.outDir.empty()) {
      std::ofstream out(options_.outDir / "final.json");
      out << json::DumpUtf8(result_.final, 2) << "\n";
      out.close();
      if (!out && result_.outputError.empty())
        result_.outputError = "cannot write " + (options_.outDir / "final.json").string();
    }
  }

 private:
  // Called from the constructor's initialiser list, so it may read only members declared before
  // trace_, such as options_. The line writer does not exist yet at that point; its consumer
  // checks for it at every event and stays idle in a run without an output folder.
  std::vector<Trace::Consumer> Consumers() {
    std::vector<Trace::Consumer> consumers;
    consumers.push_back([this](const TraceEvent& event) { result_.stats.Observe(event); });
    consumers.push_back([this](const TraceEvent& event) {
      if (jsonlWriter_) jsonlWriter_->Write(event);
    });
    if (options_.keepEvents)
      consumers.push_back([this](const TraceEvent& event) { result_.events.push_back(event); });
    return consumers;
  }

  std::optional<std::string> PrepareFolders() {
    if (options_.outDir.empty()) {
      if (std::optional<std::string> error = scratch_.Make()) return error;
      storeDir_ = scratch_.Path() / "store";
      std::error_code error;
      std::filesystem::create_directories(storeDir_, error);
      if (error) return "cannot make " + storeDir_.string() + ": " + error.message();
      return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(options_.outDir, error);
    if (error) return "cannot make " + options_.outDir.string() + ": " + error.message();
    // The lock must come before the store is emptied and trace.jsonl is truncated; otherwise a
    // second run would destroy the first one's files before finding out that the folder is in use.
    if (std::optional<std::string> held = outLock_.Take(options_.outDir)) return held;
    storeDir_ = options_.outDir / "store";
    if (std::optional<std::string> refused = PrepareStoreDir(storeDir_)) return refused;
    jsonl_ = std::make_unique<std::ofstream>(options_.outDir / "trace.jsonl");
    if (!*jsonl_) return "cannot write " + (options_.outDir / "trace.jsonl").string();
    jsonlWriter_ = std::make_unique<TraceLineWriter>(*jsonl_);
    return std::nullopt;
  }

  void WriteInitialStore() {
    // This store object is local and closed before StartLaunch opens the same file again. It has
    // no observer, so the scenario's starting values leave no "store" lines in the trace.
    auto prefs = store::PrefsStore::Open(storeDir_ / store::kPrefsFileName);
    for (const auto& [key, value] : scenario_.store) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) prefs->SetInt(key, *number);
      if (const auto* decimal = std::get_if<float>(&value)) prefs->SetFloat(key, *decimal);
      if (const auto* text = std::get_if<std::string>(&value)) prefs->SetString(key, *text);
    }
    prefs->Flush();
  }

  // Builds a fresh world over the store on disk, for the first launch and after each restart. The
  // trace and both observers are attached before the scene is loaded, so that what its objects do
  // while starting is recorded. The profile passed on includes the changes made by earlier memory
  // steps.
  void StartLaunch() {
    ++launch_;
    ads::ThreadDispatcher::Clear();
    prefs_ = store::PrefsStore::Open(storeDir_ / store::kPrefsFileName);
    world_ = std::make_unique<engine::World>();
    world_->SetPrefs(*prefs_);
    services::ServiceHub& serviceHub = world_->GetSystem<services::ServiceHub>();
    serviceHub.Configure(profile_, storeDir_);
    if (scenario_.embeddedConfiguration) {
      // The shipped document is spliced in as JSON, not as a quoted string, so the value of
      // RemoteJsonValues is an object.
      serviceHub.SetEmbeddedPayload(
          "{\"RemoteJsonValues\": " + std::string(remote_config::DefaultRemoteValuesDocument()) + "}");
    }
    world_->GetSystem<ServicePassMark>().trace = &trace_;
    trace_.BeginLaunch(*world_, serviceHub, launch_, realOffset_, gameOffset_, frameOffset_);
    // The trace streams the records; keeping them too would grow with the length of the run.
    serviceHub.Recorder().SetKeepRecords(false);
    serviceHub.Recorder().SetObserver([this](const services::ServiceRecord& record) {
      TrackFullScreen(record);
      trace_.AddRecord(record);
    });
    prefs_->SetObserver([this](const store::StoreEvent& event) {
      nlohmann::json fields = {{"key", event.key}};
      if (event.kind == store::StoreEvent::Kind::kFlush) {
        // This replaces the whole object, so a flush line has no "key", only its count and
        // outcome.
        fields = {{"keysWritten", event.keysWritten}, {"success", event.success}};
      } else if (!event.value.empty()) {
        fields["value"] = event.value;
      }
      trace_.Add("store", std::string(store::EventKindName(event.kind)), std::move(fields));
    });
    // Copied, and captured by value below, because the scene builder keeps the options and may use
    // them after this function has returned. Settings that the scenario leaves out do not touch
    // the hub.
    const HubSettings settings = scenario_.hub;
    ads::MonetizationOptions monetization{.configure = [this, settings](ads::RemoteValues& hub) {
      // The framework's reasoning, whatever the document says of printing.
      hub.debugLogObserver = [this](const std::string& message, bool printed) {
        trace_.Add("hub", "debug-log", {{"message", message}, {"printed", printed}});
      };
      if (settings.TestAds) hub.TestAds = *settings.TestAds;
      if (settings.ShowDebugLogs) hub.ShowDebugLogs = *settings.ShowDebugLogs;
      if (settings.ThemeChangeValue) hub.ThemeChangeValue = *settings.ThemeChangeValue;
      if (settings.LoadRemoteValues) {
        json::Diagnostics ignored;  // checked when the scenario was read
        remote_config::RemoteValuesLoadTable().ReadOver(hub.LoadRemoteValues, *settings.LoadRemoteValues,
                                                        ignored);
      }
    }};
    if (options_.game.registerScenes) {
      options_.game.registerScenes(*world_, monetization, profile_.seed);
    } else {
      world_->RegisterScene("Splash", [monetization](engine::World& world) {
        ads::BuildMonetizationObjects(world, monetization);
      });
    }
    // A game that registers its own scenes must provide one called "Splash", since that name is
    // loaded in either case.
    world_->LoadScene("Splash");
    // Forgetting the name makes a restart trace its scene as loaded even when it is the same one.
    // The old panels refer to objects of the previous world, and the count of 0 makes AfterFrame
    // search again once objects exist.
    sceneName_.clear();
    panels_.clear();
    panelObjectCount_ = 0;
  }

  // The order matters. The game's hook needs a living world, and the world must go before the
  // store it was given. The store observer stays on while the world is destroyed, so writes made
  // during the teardown are still traced.
  void StopLaunch() {
    if (options_.game.launchEnding) options_.game.launchEnding(*world_);
    trace_.EndingLaunch();
    world_.reset();
    prefs_->SetObserver(nullptr);
    prefs_.reset();
    trace_.EndLaunch();
    ads::ThreadDispatcher::Clear();
    std::lock_guard lock(onScreenMutex_);
    // Ads of the launch that has ended must not be found by a later close or click step.
    maxOnScreen_.clear();
  }

  bool Ended(double realLimit) const {
    const double real = realOffset_ + (world_ ? world_->GetTime().RealTime() : 0);
    // Frame times are sums of floating-point steps; without the tolerance a clock a hair below the
    // end would cost one more frame. This test also bounds a run that ends by the game clock.
    if (real >= realLimit - 1e-9) return true;
    return scenario_.endClock == Clock::kGame && GameNow() >= scenario_.end - 1e-9;
  }

  double RealNow() const { return realOffset_ + world_->GetTime().RealTime(); }
  double GameNow() const { return gameOffset_ + world_->GetTime().GameTime(); }

  // Scene loads and panel shows and hides are read off the world after each frame.
  void AfterFrame() {
    if (world_->ActiveSceneName() != sceneName_) {
      sceneName_ = world_->ActiveSceneName();
      trace_.Add("scene", "loaded", {{"name", sceneName_}});
    }
    // Walking all objects and building their paths is left out while the object count is the same
    // as at the last search.
    if (world_->ObjectCount() != panelObjectCount_) FindPanels();
    for (Panel& panel : panels_) {
      const engine::GameObject* object = panel.object.Get();
      // A reference that no longer yields an object counts as hidden, so a panel still in the list
      // gets one "hide" line.
      const bool active = object && object->ActiveInHierarchy();
      if (active != panel.active) {
        panel.active = active;
        trace_.Add("panel", active ? "show" : "hide", {{"name", panel.path}});
      }
      // What the player reads on the panel: countdowns, memory figures.
      for (PanelText& label : panel.texts) {
        const render::Text* text = label.text.Get();
        // Texts are compared whether or not the panel is showing, and a line is written only when
        // the words differ from those last traced.
        if (!text || text->text == label.shown) continue;
        label.shown = text->text;
        trace_.Add("panel", "text", {{"name", label.path}, {"text", label.shown}});
      }
    }
  }

  // Rebuilds the panel list from the world. Panels already known keep their visibility and last
  // traced texts, so a rebuild repeats no lines. A new panel starts as inactive, so AfterFrame
  // traces "show" for it right away if it is visible.
  void FindPanels() {
    panelObjectCount_ = world_->ObjectCount();
    std::vector<Panel> found;
    for (engine::GameObject* object : world_->Objects()) {
      const std::string& name = object->Name();
      // Matches names that end in "Panel": for "RateUsPanel", 11 characters long, the comparison
      // starts at position 6.
      if (name.size() < 5 || name.compare(name.size() - 5, 5, "Panel") != 0) continue;
      std::string path = name;
      for (engine::Transform* up = object->GetTransform().Parent(); up; up = up->Parent())
        path = up->GetGameObject().Name() + "/" + path;
      const Panel* known = nullptr;
      for (const Panel& panel : panels_) {
        if (panel.object.Get() == object) known = &panel;
      }
      Panel panel{engine::Ref<engine::GameObject>(object), path, known && known->active, {}};
      if (known) {
        panel.texts = known->texts;
      } else {
        // A new panel's texts start as built: only later changes are news.
        CollectTexts(*object, path, panel.texts);
      }
      found.push_back(std::move(panel));
    }
    // Replaced only after the loop, because `known` points into the old list.
    panels_ = std::move(found);
  }

  // One occurrence of a step waiting for its time.
  struct Due {
    double at = 0;
    std::uint64_t occurrence = 0;
    const Step* step = nullptr;
  };
  // Min-heap order: earliest first, ties in file order.
  static bool Later(const Due& a, const Due& b) {
    // The standard heap functions keep the greatest element in front, so the later step has to
    // compare as the lesser: of steps at 5 s and 2 s, the one at 2 s comes first.
    return a.at != b.at ? a.at > b.at : a.step->index > b.step->index;
  }
  static void Push(std::vector<Due>& queue, Due due) {
    queue.push_back(due);
    std::push_heap(queue.begin(), queue.end(), Later);
  }

  void RunDueSteps() {
    for (std::uint64_t ran = 0;; ++ran) {
      const Due* real = realQueue_.empty() ? nullptr : &realQueue_.front();
      const Due* game = gameQueue_.empty() ? nullptr : &gameQueue_.front();
      const bool realDue = real && real->at <= RealNow() + 1e-9;
      const bool gameDue = game && game->at <= GameNow() + 1e-9;
      if (!realDue && !gameDue) return;
      // When the heads of both queues are due, their place in the file decides, not their times,
      // which belong to different clocks. A game step with index 2 runs before a real-time step
      // with index 4, whichever came due first.
      const bool takeReal = realDue && (!gameDue || real->step->index < game->step->index);
      std::vector<Due>& queue = takeReal ? realQueue_ : gameQueue_;
      std::pop_heap(queue.begin(), queue.end(), Later);
      // Copied out, because pop_back destroys the entry and the Push below may reuse its place.
      const Due due = queue.back();
      queue.pop_back();
      const Step& step = *due.step;
      if (ran >= kMaxStepsPerFrame) {
        // Each step's trace line is held until the frame ends: without a bound a step that repeats every
        // 1e-300 s would fill the memory before the frame did.
        std::ostringstream why;
        why << step.path << " comes more than " << kMaxStepsPerFrame << " times in one frame (every "
            << step.every << " s); the run stopped at " << RealNow() << " s";
        stopped_ = why.str();
        trace_.Add("scenario", "stopped", {{"reason", stopped_}});
        return;
      }
      // Computed from the start, so that a day of repeats does not drift.
      if (due.occurrence + 1 < step.occurrences)
        Push(queue, {step.at + double(due.occurrence + 1) * step.every, due.occurrence + 1, &step});
      // The next occurrence is already queued: for a step at 10 s repeating every 0.5 s,
      // occurrence 2 has queued number 3 for 10 + 3 * 0.5 = 11.5 s. If that one is due too, this
      // same loop runs it, so a step that repeats faster than the frames loses no occurrence.
      RunStep(step, due.occurrence);
      // The new launch's objects exist only after its first frame.
      if (step.kind == Step::Kind::kRestart) return;
    }
  }

  // What a step's trace line says of it. A repeating step's is built once and kept until its last run;
  // keeping every step's would grow with the length of a written-out timeline.
  nlohmann::json StepFields(const Step& step, std::uint64_t occurrence) {
    const auto build = [&step] {
      nlohmann::json fields = {{"step", step.path}, {"action", StepKindName(step.kind)}};
      for (const auto& [key, value] : step.written.items()) {
        // The timing keys say when the step comes, not what it does, and the trace line is about
        // the latter.
        if (key != "at" && key != "clock" && key != "every" && key != "until" && key != "count")
          fields[key] = value;
      }
      return fields;
    };
    if (step.occurrences <= 1) return build();
    auto [found, added] = stepFields_.try_emplace(&step);
    if (added) found->second = build();
    // A copy, so that the occurrence number does not enter the kept object; it also has to be made
    // before the erase below. Occurrences count from 0 here and from 1 in the trace.
    nlohmann::json fields = found->second;
    fields["occurrence"] = occurrence + 1;
    if (occurrence + 1 >= step.occurrences) stepFields_.erase(found);
    return fields;
  }

  void RunStep(const Step& step, std::uint64_t occurrence) {
    nlohmann::json fields = StepFields(step, occurrence);
    // Written before the step acts, so that the events it causes come after it. A step that cannot
    // be carried out therefore has two lines, this one and "step-skipped".
    trace_.Add("scenario", "step", fields);
    if (step.IsGameStep()) {
      if (!options_.game.runStep) return Skip(step, "the player's steps need the game (lancer sim)");
      if (std::optional<std::string> skipped = options_.game.runStep(*world_, step, trace_))
        Skip(step, *skipped);
      return;
    }
    switch (step.kind) {
      case Step::Kind::kCall: {
        // Looked up at every call, because a restart replaces the hub together with its world.
        ads::RemoteValues* hub = ads::RemoteValues::Instance.Get();
        if (!hub) return Skip(step, "no hub in the scene");
        OperationContext context{
            *hub, [this, operation = step.operation](const std::string& label) {
              // The reward may come many frames later, when the context and the label reference
              // are gone, so the action holds its own copies of both texts.
              return std::function<void()>([this, operation, label] {
                trace_.Add("scenario", "reward", {{"operation", operation}, {"label", label}});
              });
            }};
        step.call.operation->run(context, step.call.args);
        return;
      }
      case Step::Kind::kTimeScale:
        world_->GetTime().SetTimeScale(step.timeScale);
        return;
      case Step::Kind::kPause:
        world_->SetApplicationPaused(step.paused);
        return;
      case Step::Kind::kAd:
        return AdAction(step);
      case Step::Kind::kConnectivity:
        world_->GetSystem<services::ConnectivityChecker>().SetConditions(step.status, step.reachability);
        return;
      case Step::Kind::kRestart:
        Restart();
        return;
      case Step::Kind::kConsentForm: {
        services::ConsentInformation& consent = world_->GetSystem<services::ServiceHub>().AdMob().Consent();
        if (std::optional<services::FormError> error = consent.AnswerForm(step.consentAnswer))
          Skip(step, error->message);
        return;
      }
      case Step::Kind::kMemory:
        world_->GetSystem<services::ServiceHub>().Android().SetMemory(step.totalMemoryBytes,
                                                                      step.availableMemoryBytes);
        // The device keeps its memory when the app restarts.
        profile_.android.totalMemoryBytes = step.totalMemoryBytes;
        profile_.android.availableMemoryBytes = step.availableMemoryBytes;
        return;
      case Step::Kind::kPointer:
      case Step::Kind::kDrag:
      case Step::Kind::kSwing:
      case Step::Kind::kButton:
      case Step::Kind::kEvent:
        return;  // handled above
    }
  }

  void Skip(const Step& step, const std::string& reason) {
    trace_.Add("scenario", "step-skipped", {{"step", step.path}, {"reason", reason}});
  }

  // MAX's full-screen ads on screen, from its records (AdMob's are asked directly).
  void TrackFullScreen(const services::ServiceRecord& record) {
    if (record.service != "max") return;
    const std::string unit = record.fields.value("adUnitId", std::string());
    // Records can arrive on SDK threads while AdAction reads the set on the main thread.
    std::lock_guard lock(onScreenMutex_);
    if (record.kind == "displayed") maxOnScreen_.insert(unit);
    if (record.kind == "hidden" || record.kind == "display-failed") maxOnScreen_.erase(unit);
  }

  void AdAction(const Step& step) {
    // Any action other than "close" is a click. AdMob's ads are tried first, in the order
    // interstitial, rewarded, app-open, and only the first one on screen is acted on; MAX is asked
    // when none of them is.
    const bool close = step.adAction == "close";
    if (ads::GoogleAdMobController* admob = ads::GoogleAdMobController::Instance.Get()) {
      // Holding copies of the pointers keeps an ad alive during Dismiss or Click, even if a
      // callback replaces the controller's own pointer.
      const std::shared_ptr<services::FullScreenAd> ads[] = {admob->interstitialAd, admob->rewardedAd,
                                                             admob->appOpenAd};
      for (const auto& ad : ads) {
        if (!ad || !ad->IsOnScreen()) continue;
        close ? ad->Dismiss() : ad->Click();
        return;
      }
    }
    std::string unit;
    {
      // The lock covers only the copying of the unit. Dismissing an ad can raise a "hidden" record
      // whose observer takes the same mutex, so holding it across the call below could deadlock.
      std::lock_guard lock(onScreenMutex_);
      if (!maxOnScreen_.empty()) unit = *maxOnScreen_.begin();
    }
    if (unit.empty()) return Skip(step, "no full-screen ad on screen");
    services::MaxSdk& max = world_->GetSystem<services::ServiceHub>().Max();
    close ? max.Dismiss(unit) : max.Click(unit);
  }

  // The clocks are read while the old world still exists and added to the offsets once it is gone.
  // If the first launch ends at 12.5 s, the new world counts from 0 and RealNow continues from
  // 12.5, so steps waiting in the queues keep their scenario times.
  void Restart() {
    trace_.Add("scenario", "restart", {{"launch", launch_ + 1}});
    const double real = world_->GetTime().RealTime();
    const double game = world_->GetTime().GameTime();
    const std::int64_t frames = world_->GetTime().FrameCount();
    StopLaunch();
    realOffset_ += real;
    gameOffset_ += game;
    frameOffset_ += frames;
    StartLaunch();
  }

  struct PanelText {
    engine::Ref<render::Text> text;
    std::string path;
    std::string shown;  // as last traced
  };

  struct Panel {
    engine::Ref<engine::GameObject> object;
    std::string path;
    bool active = false;
    std::vector<PanelText> texts;
  };

  // Goes through the object and everything below it, depth first, and notes each text's present
  // words as already shown.
  static void CollectTexts(engine::GameObject& object, const std::string& path, std::vector<PanelText>& out) {
    if (render::Text* text = object.GetComponent<render::Text>())
      out.push_back({engine::Ref<render::Text>(text), path, text->text});
    for (engine::Transform* child : object.GetTransform().Children()) {
      engine::GameObject& next = child->GetGameObject();
      CollectTexts(next, path + "/" + next.Name(), out);
    }
  }

  const Scenario& scenario_;
  const RunOptions& options_;
  RunResult& result_;
  services::ServiceProfile profile_;
  ScratchDir scratch_;
  OutFolderLock outLock_;
  std::string stopped_;  // why the run stopped before its end; empty while it goes on
  std::filesystem::path storeDir_;
  std::unique_ptr<std::ofstream> jsonl_;
  std::unique_ptr<TraceLineWriter> jsonlWriter_;  // writes into jsonl_
  Trace trace_;
  // Declared before world_ and so destroyed after it, should the run be left by an exception
  // before StopLaunch.
  std::unique_ptr<store::PrefsStore> prefs_;
  std::unique_ptr<engine::World> world_;
  int launch_ = 0;
  // The offsets are the totals of the launches that have ended; the current world's own clock is
  // added to them.
  double realOffset_ = 0;
  double gameOffset_ = 0;
  std::int64_t frameOffset_ = 0;
  std::unordered_map<const Step*, nlohmann::json> stepFields_;
  std::vector<Due> realQueue_;
  std::vector<Due> gameQueue_;
  std::string sceneName_;
  std::vector<Panel> panels_;
  std::size_t panelObjectCount_ = 0;
  std::mutex onScreenMutex_;  // the recorder observer runs on SDK threads too
  std::set<std::string> maxOnScreen_;
};

}  // namespace

// `result` comes first because Run writes into it by reference. When this returns, the Run is gone
// too, and with it the folder lock and any scratch folder.
RunResult RunScenario(const Scenario& scenario, const RunOptions& options) {
  RunResult result;
  Run run(scenario, options, result);
  run.Execute();
  return result;
}

}  // namespace lancer::sim
