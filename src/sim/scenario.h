#pragma once
// A scenario for the framework runner: the run's service profile, the hub's configured values, what the
// store holds at launch, the configuration sources' payloads, a timeline of steps and an end time. Read
// from JSON like every document: unknown keys, wrong types and bad values are refused with their key
// path and their line and column.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/json/parse.h"
#include "platform/services/connectivity_checker.h"
#include "platform/services/consent_sdk.h"
#include "platform/services/service_profile.h"
#include "sim/hub_operations.h"

namespace lancer::sim {

/// The largest time scale a scenario that plays the game may set (the framework alone takes any).
inline constexpr float kMaxGameTimeScale = 100;

/// Which clock a time is on: the simulated real clock (frames × 1/60 s) or game time (scaled by the time
/// scale). Both run on across restarts of the app.
enum class Clock { kReal, kGame };

/// Longest run, in seconds of either clock: a day of simulated time. A game-clock run also stops when the
/// real clock reaches it (at time scale 0 game time never would).
inline constexpr double kMaxRunSeconds = 86400;

/// One entry of the timeline.
struct Step {
  enum class Kind {
    kCall,
    kTimeScale,
    kPause,
    kAd,
    kConnectivity,
    kRestart,
    kConsentForm,
    kMemory,
    // The player's hand: run only by a runner that plays the game (RunOptions::game).
    kPointer,
    kDrag,
    kSwing,
    kButton,
    kEvent,
  };

  /// The player's steps, which only a run of the whole game can carry out.
  bool IsGameStep() const { return kind >= Kind::kPointer; }

  /// Where the step is in the file ("steps[3]"), for messages and the trace.
  std::string path;
  /// Position in the timeline as written; steps due at once run in this order.
  std::size_t index = 0;
  double at = 0;
  Clock clock = Clock::kReal;
  /// Repetition: occurrence k (from 0) is due at `at` + k × `every` on the step's clock; a step that does
  /// not repeat has one occurrence.
  double every = 0;
  std::uint64_t occurrences = 1;
  Kind kind = Kind::kCall;
  /// The step's object as written, for the trace.
  nlohmann::json written = nlohmann::json::object();

  /// kCall: the hub operation with its checked arguments, and the arguments as written.
  std::string operation;
  ResolvedCall call;
  nlohmann::json args = nlohmann::json::array();
  /// kTimeScale.
  float timeScale = 1;
  /// kPause: true sends the app to the background, false brings it back.
  bool paused = false;
  /// kAd: "close" or "click", for the full-screen ad on screen.
  std::string adAction;
  /// kConnectivity.
  services::NetStatus status = services::NetStatus::kConnected;
  services::NetReachability reachability = services::NetReachability::kViaLocalAreaNetwork;
  /// kConsentForm: the user's answer in the consent form on screen.
  services::ConsentAnswer consentAnswer;
  /// kMemory: the device's memory from now on, in bytes.
  std::int64_t totalMemoryBytes = 0;
  std::int64_t availableMemoryBytes = 0;
  /// kPointer: down (true) or up; where, in pixels of the scenario's screen (absent: the centre of the
  /// touch area).
  bool pointerDown = false;
  std::optional<std::array<double, 2>> pointerPos;
  /// kDrag: pointer motion in pixels of the scenario's screen, spread evenly over `dragFrames` frames.
  std::array<double, 2> dragBy{0, 0};
  std::int32_t dragFrames = 1;
  /// kSwing: the aim angle to steer to, in degrees, and the seconds (real clock) held still there before
  /// the release.
  double swingAngle = 0;
  double swingHold = 0;
  /// kButton: the button's name as written ("restart", or an object's name).
  std::string button;
  /// kEvent: the id of a level's event entry, fired as its moment would.
  std::string event;
};

/// Values of the hub set before it wakes, as the start-up scene configures them. Absent: the default.
struct HubSettings {
  std::optional<bool> TestAds;
  std::optional<bool> ShowDebugLogs;
  std::optional<std::string> ThemeChangeValue;
  /// Read over the configured document tree (the shipped document) before the hub wakes.
  std::optional<nlohmann::json> LoadRemoteValues;
};

/// A value the store holds at launch.
using StoreValue = std::variant<std::int32_t, float, std::string>;

struct Scenario {
  std::string name;
  std::string description;
  /// The shipped profile with the scenario's profile and sources read over it.
  services::ServiceProfile profile;
  /// The configuration service delivers the shipped document (the profile's source was left "embedded"
  /// and the scenario gave no configService payload).
  bool embeddedConfiguration = true;
  HubSettings hub;
  std::map<std::string, StoreValue> store;
  /// Real-clock and game-clock steps, each list in time order (ties in file order).
  std::vector<Step> realSteps;
  std::vector<Step> gameSteps;
  double end = 0;
  Clock endClock = Clock::kReal;
  /// The stored level index the app boots with (a game run writes it to the store before the launch).
  std::optional<std::int32_t> startLevel;
  /// The folder of the level files (resolved against the scenario's folder); empty: the shipped levels.
  std::filesystem::path levels;
  /// The screen the player's pointer positions are measured on, in pixels.
  std::array<double, 2> screen{1080, 1920};

  /// Whether the scenario plays the game (a start level or a player's step), which the framework-only
  /// runner cannot do.
  bool PlaysGame() const;
};

/// One reason a scenario cannot be run.
struct ScenarioIssue {
  /// Key path in the scenario ("steps[2].call"); "" for the file as a whole.
  std::string path;
  std::string message;
  /// Where the path is in the text, when it could be found.
  std::optional<json::TextPosition> position;

  /// "line 14, column 9: steps[2].call: unknown operation ..." (parts left out when unknown).
  std::string ToString() const;
};

struct ScenarioRead {
  std::optional<Scenario> scenario;  ///< set exactly when `issues` is empty
  std::vector<ScenarioIssue> issues;
};

/// Reads a scenario from `text`. A profile given as a path is read relative to `baseDir`. Main thread
/// only (reading the document tree may log).
ScenarioRead ReadScenario(std::string_view text, const std::filesystem::path& baseDir);

/// Reads the scenario file at `file` (profile paths relative to its folder).
ScenarioRead ReadScenarioFile(const std::filesystem::path& file);

}  // namespace lancer::sim
