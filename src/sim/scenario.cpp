/*
 * Turns the JSON text of a scenario into a checked Scenario, or into a list of issues with their
 * places in the text. Field tables first fill a plain ScenarioDoc; Reader then copies it section
 * by section into the Scenario, asking the raw JSON which keys were really written, because a
 * default in the doc looks the same as a written value. The profile is read before the sources,
 * the steps and the seed-dependent parts of the result, since those change or consult it. Problems
 * are gathered across the sections instead of ending the read at the first one, and a single
 * problem is enough to withhold the scenario.
 */
#include "sim/scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/json/codecs.h"
#include "platform/json/field_table.h"
#include "platform/json/value_reader.h"
#include "platform/util/text.h"
#include "remote_config/remote_values_tables.h"
#include "sim/json_locator.h"

namespace lancer::sim {
namespace {

// ---- The file's shape, read with field tables (presence is taken from the raw object) ----

struct ConnectivityDoc {
  // Both defaults are accepted words, so a step may write one key alone: {"reachability": "none"}
  // keeps the status "connected".
  std::string status = "connected";
  std::string reachability = "wifi";
};

// An omitted answer stays empty and matches none of the accepted words; ReadConsentForm looks at
// the raw object to tell "missing" from "wrong".
struct ConsentFormDoc {
  std::string answer;
  std::vector<std::int32_t> consentedPurposes;
};

// Two zeros would pass the check that available does not exceed total, so ReadSteps asks the raw
// object whether each figure was written.
struct MemoryDoc {
  std::int64_t totalBytes = 0;
  std::int64_t availableBytes = 0;
};

// The motion stays raw JSON so that Pair can check its length and its elements and name the exact
// path; an omitted "frames" means one frame.
struct DragDoc {
  nlohmann::json by = nlohmann::json::array();
  std::int32_t frames = 1;
};

struct SwingDoc {
  double angle = 0;
  double hold = 0;
};

// One flat record holds the keys of every kind of step, so nothing here tells which action was
// written. ReadSteps finds that out from the raw object: "pause": false is an action, while an
// absent "pause" leaves the same false behind and is none.
struct StepDoc {
  double at = 0;
  std::string clock = "real";
  double every = 0;
  double until = 0;
  std::int32_t count = 0;
  std::string call;
  nlohmann::json args = nlohmann::json::array();
  float timeScale = 1;
  bool pause = false;
  std::string ad;
  ConnectivityDoc connectivity;
  bool restart = false;
  ConsentFormDoc consentForm;
  MemoryDoc memory;
  std::string pointer;
  nlohmann::json pos = nlohmann::json::array();
  DragDoc drag;
  SwingDoc swing;
  std::string button;
  std::string event;
};

// ReadHub copies a value out of here only when its key was written, so these defaults do not
// replace the ones in the scenario's own hub settings.
struct HubDoc {
  bool TestAds = false;
  bool ShowDebugLogs = false;
  std::string ThemeChangeValue;
  nlohmann::json LoadRemoteValues = nlohmann::json::object();
};

// The empty objects let ReadSources loop over absent sources without a test; only configService
// needs one, because an empty object written there still counts.
struct SourcesDoc {
  nlohmann::json configService = nlohmann::json::object();
  nlohmann::json firebase = nlohmann::json::object();
  nlohmann::json gameAnalytics = nlohmann::json::object();
};

// The defaults for "end" and "seed" are not used as if they had been written: "end" must be
// present, and "seed" overrides the profile's only when its key is there.
struct ScenarioDoc {
  std::string name;
  std::string description;
  nlohmann::json profile = nlohmann::json::object();
  std::uint64_t seed = 0;
  HubDoc hub;
  nlohmann::json store = nlohmann::json::object();
  SourcesDoc sources;
  std::vector<StepDoc> steps;
  double end = 0;
  std::string endClock = "real";
  std::int32_t startLevel = 0;
  std::string levels;
  nlohmann::json screen = nlohmann::json::array();
};

// Accepts whole numbers from 0 to the largest signed 64-bit value. A figure written as 4.0 is a
// float to the JSON library and is refused as a wrong type.
json::Codec<std::int64_t> BytesCodec() {
  return {
      "unsigned integer",
      [](const nlohmann::json& value, std::int64_t& out) -> std::optional<json::ValueError> {
        // The parser stores a number without a minus sign as unsigned, so an integer that is not
        // unsigned came from a negative figure. Testing this first gives it a range message
        // instead of a type message.
        if (value.is_number_integer() && !value.is_number_unsigned())
          return json::ValueError{json::IssueKind::kOutOfRange, "must not be negative"};
        if (!value.is_number_unsigned()) return json::WrongType("a whole number of bytes", value);
        // The comparison is made in unsigned form before the conversion: 9223372036854775808 is
        // one past the signed limit and would otherwise turn into a negative number.
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
          return json::ValueError{json::IssueKind::kOutOfRange, "too large"};
        out = value.get<std::int64_t>();
        return std::nullopt;
      },
      [](const std::int64_t& value) { return nlohmann::json(value); }};
}

// A JSON value kept as it is, checked only for its type.
json::Codec<nlohmann::json> RawCodec(const char* form, bool (nlohmann::json::*is)() const noexcept,
                                     const char* expected) {
  // The reading lambda keeps the pointer `expected`, not a copy of its text, so a caller must pass
  // a string that outlives the codec, as the literals in this file do.
  return {
      form,
      [is, expected](const nlohmann::json& value, nlohmann::json& out) -> std::optional<json::ValueError> {
        // `is` points to a member function of the JSON value, such as is_object, and is called on
        // the value being read.
        if (!(value.*is)()) return json::WrongType(expected, value);
        out = value;
        return std::nullopt;
      },
      [](const nlohmann::json& value) { return value; }};
}

json::Codec<nlohmann::json> ObjectCodec() {
  return RawCodec("object", &nlohmann::json::is_object, "an object");
}

// RawCodec tests for one type only, so the two accepted forms need their own codec. ReadProfile
// later branches on which of them it got.
json::Codec<nlohmann::json> ProfileCodec() {
  return {"object or path",
          [](const nlohmann::json& value, nlohmann::json& out) -> std::optional<json::ValueError> {
            if (!value.is_object() && !value.is_string())
              return json::WrongType("an object or a path", value);
            out = value;
            return std::nullopt;
          },
          [](const nlohmann::json& value) { return value; }};
}

// Each table is a static inside its function and is built on first use. A table that nests another
// calls that function while it is being built, so the inner one exists in time whatever the order
// of the definitions.
const json::FieldTable<ConnectivityDoc>& ConnectivityTable() {
  static const json::FieldTable<ConnectivityDoc> table{
      json::Field("status", &ConnectivityDoc::status),
      json::Field("reachability", &ConnectivityDoc::reachability),
  };
  return table;
}

const json::FieldTable<ConsentFormDoc>& ConsentFormTable() {
  static const json::FieldTable<ConsentFormDoc> table{
      json::Field("answer", &ConsentFormDoc::answer),
      json::Field("consentedPurposes", &ConsentFormDoc::consentedPurposes),
  };
  return table;
}

const json::FieldTable<MemoryDoc>& MemoryTable() {
  static const json::FieldTable<MemoryDoc> table{
      json::Field("totalBytes", &MemoryDoc::totalBytes, BytesCodec()),
      json::Field("availableBytes", &MemoryDoc::availableBytes, BytesCodec()),
  };
  return table;
}

json::Codec<nlohmann::json> ArrayCodec() {
  return RawCodec("array", &nlohmann::json::is_array, "an array");
}

const json::FieldTable<DragDoc>& DragTable() {
  static const json::FieldTable<DragDoc> table{
      json::Field("by", &DragDoc::by, ArrayCodec()),
      json::Field("frames", &DragDoc::frames),
  };
  return table;
}

const json::FieldTable<SwingDoc>& SwingTable() {
  static const json::FieldTable<SwingDoc> table{
      json::Field("angle", &SwingDoc::angle, json::FiniteNumberCodec()),
      json::Field("hold", &SwingDoc::hold, json::FiniteNumberCodec()),
  };
  return table;
}

// The keys here must include each action word in ReadSteps; the nested tables carry the step's
// path down, so that an issue inside "drag" or "memory" names the full place.
const json::FieldTable<StepDoc>& StepTable() {
  static const json::FieldTable<StepDoc> table{
      json::Field("at", &StepDoc::at, json::FiniteNumberCodec()),
      json::Field("clock", &StepDoc::clock),
      json::Field("every", &StepDoc::every, json::FiniteNumberCodec()),
      json::Field("until", &StepDoc::until, json::FiniteNumberCodec()),
      json::Field("count", &StepDoc::count),
      json::Field("call", &StepDoc::call),
      json::Field("args", &StepDoc::args, RawCodec("array", &nlohmann::json::is_array, "an array")),
      json::Field("timeScale", &StepDoc::timeScale),
      json::Field("pause", &StepDoc::pause),
      json::Field("ad", &StepDoc::ad),
      json::Field("connectivity", &StepDoc::connectivity, ConnectivityTable()),
      json::Field("restart", &StepDoc::restart),
      json::Field("consentForm", &StepDoc::consentForm, ConsentFormTable()),
      json::Field("memory", &StepDoc::memory, MemoryTable()),
      json::Field("pointer", &StepDoc::pointer),
      json::Field("pos", &StepDoc::pos, ArrayCodec()),
      json::Field("drag", &StepDoc::drag, DragTable()),
      json::Field("swing", &StepDoc::swing, SwingTable()),
      json::Field("button", &StepDoc::button),
      json::Field("event", &StepDoc::event),
  };
  return table;
}

const json::FieldTable<HubDoc>& HubTable() {
  static const json::FieldTable<HubDoc> table{
      json::Field("TestAds", &HubDoc::TestAds),
      json::Field("ShowDebugLogs", &HubDoc::ShowDebugLogs),
      json::Field("ThemeChangeValue", &HubDoc::ThemeChangeValue),
      json::Field("LoadRemoteValues", &HubDoc::LoadRemoteValues, ObjectCodec()),
  };
  return table;
}

const json::FieldTable<SourcesDoc>& SourcesTable() {
  static const json::FieldTable<SourcesDoc> table{
      json::Field("configService", &SourcesDoc::configService, ObjectCodec()),
      json::Field("firebase", &SourcesDoc::firebase, ObjectCodec()),
      json::Field("gameAnalytics", &SourcesDoc::gameAnalytics, ObjectCodec()),
  };
  return table;
}

// Root of the nesting: reading with this table reads the hub, the sources and the steps as well.
// "store", the three sources and LoadRemoteValues are only checked to be objects here; their
// contents are checked by Reader.
const json::FieldTable<ScenarioDoc>& ScenarioTable() {
  static const json::FieldTable<ScenarioDoc> table{
      json::Field("name", &ScenarioDoc::name),
      json::Field("description", &ScenarioDoc::description),
      json::Field("profile", &ScenarioDoc::profile, ProfileCodec()),
      json::Field("seed", &ScenarioDoc::seed, json::SeedCodec()),
      json::Field("hub", &ScenarioDoc::hub, HubTable()),
      json::Field("store", &ScenarioDoc::store, ObjectCodec()),
      json::Field("sources", &ScenarioDoc::sources, SourcesTable()),
      json::Field("steps", &ScenarioDoc::steps, StepTable()),
      json::Field("end", &ScenarioDoc::end, json::FiniteNumberCodec()),
      json::Field("endClock", &ScenarioDoc::endClock),
      json::Field("startLevel", &ScenarioDoc::startLevel),
      json::Field("levels", &ScenarioDoc::levels),
      json::Field("screen", &ScenarioDoc::screen, ArrayCodec()),
  };
  return table;
}

// ---- Checks beyond types ----

std::string MessageOf(const json::Issue& issue) {
  // With the suggestion "clock" the text ends in (did you mean "clock"?); without one the message
  // stays as it is.
  return issue.message + (issue.suggestion.empty() ? "" : " (did you mean \"" + issue.suggestion + "\"?)");
}

// Serves a single read: the doc, the issues and the fast steps build up in members and are not
// reset. It keeps a reference to the parsed JSON, which must outlive it.
class Reader {
 public:
  Reader(const nlohmann::json& root, const std::filesystem::path& baseDir) : root_(root), baseDir_(baseDir) {}

  // Gives out the list itself, not a copy, so that ReadScenario can move it away once Read has
  // returned.
  std::vector<ScenarioIssue>& Issues() { return issues_; }

  std::optional<Scenario> Read() {
    json::Diagnostics diagnostics;
    // Values found in the JSON are written over the doc's defaults, and type problems go to
    // `diagnostics`. They join the reader's own issues so that one list holds both.
    ScenarioTable().ReadOver(doc_, root_, diagnostics);
    for (const json::Issue& issue : diagnostics.Issues()) Add(issue.path, MessageOf(issue));
    // Without an object there are no sections to read, and going on would only add follow-up
    // issues such as a missing "end".
    if (!root_.is_object()) return std::nullopt;

    Scenario scenario;
    scenario.name = doc_.name;
    scenario.description = doc_.description;
    // Must come first: it assigns the whole profile, which would wipe out what ReadSources puts
    // into it, and ReadSteps checks consent steps against its answer mode.
    ReadProfile(scenario);
    ReadSources(scenario);
    ReadHub(scenario);
    ReadStore(scenario);
    ReadSteps(scenario);
    // The doc's default for "end" is 0, so presence is tested first; otherwise a forgotten key
    // would be blamed for its value.
    if (!root_.contains("end")) {
      Add("end", "missing: the run's length in seconds");
    } else if (doc_.end <= 0) {
      Add("end", "must be greater than 0");
    } else if (doc_.end > kMaxRunSeconds) {
      // 60 frames a second: a longer run would take hours and look like a hang.
      Add("end", "must be at most " + std::to_string(static_cast<int>(kMaxRunSeconds)) + " seconds (a day)");
    }
    scenario.end = doc_.end;
    scenario.endClock = ClockOf(doc_.endClock, "endClock");
    ReadGameSettings(scenario);
    // In a game a frame's work grows with its game time, past the fixed steps a frame is cut to: a run
    // would take far longer than the game time it plays. The framework alone has no such work.
    if (scenario.PlaysGame()) {
      // Can only be judged here, after the steps and the start level are known: a fast timeScale
      // in steps[0] becomes an issue because of a pointer step in steps[3].
      for (const std::string& path : fastSteps_)
        Add(path, "must be at most " + ShortestText(kMaxGameTimeScale) +
                      " in a scenario that plays the game (a frame runs at most 100 fixed steps)");
    }
    // Fields may hold values already reported as wrong by now, such as a negative start level, so
    // the scenario is handed out only if the list is empty.
    if (!issues_.empty()) return std::nullopt;
    return scenario;
  }

 private:
  // Time-scale steps above what a game scenario may set.
  std::vector<std::string> fastSteps_;

  // The position is left open; ReadScenario finds it from the path afterwards. The path must
  // therefore follow the file's structure, as in steps[2].drag.by.
  void Add(std::string path, std::string message) {
    issues_.push_back({std::move(path), std::move(message), {}});
  }

  // An unknown word is reported and then read as the real clock, which lets the rest of the step
  // be checked in the same pass.
  Clock ClockOf(const std::string& text, const std::string& path) {
    if (text == "game") return Clock::kGame;
    if (text != "real") Add(path, "expected \"real\" or \"game\", got \"" + text + "\"");
    return Clock::kReal;
  }

  // Two finite numbers [x, y]; `positive` also refuses 0 and below.
  std::optional<std::array<double, 2>> Pair(const nlohmann::json& value, const std::string& path,
                                            bool positive) {
    // The order of the tests matters: the type and the size are known to fit before elements 0 and
    // 1 are touched, and both are known to be numbers before they are converted.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
        !std::isfinite(value[0].get<double>()) || !std::isfinite(value[1].get<double>())) {
      Add(path, "expected two numbers [x, y], got " + json::DescribeValue(value));
      return std::nullopt;
    }
    const std::array<double, 2> pair{value[0].get<double>(), value[1].get<double>()};
    if (positive && !(pair[0] > 0 && pair[1] > 0)) {
      Add(path, "both must be more than 0");
      return std::nullopt;
    }
    return pair;
  }

  void ReadGameSettings(Scenario& scenario) {
    // The start level is set only when written, because PlaysGame takes its mere presence as a
    // sign of a game: "startLevel": 0 counts, an absent key does not.
    if (root_.contains("startLevel")) {
      if (doc_.startLevel < 0) Add("startLevel", "must not be negative (the first level is 0)");
      scenario.startLevel = doc_.startLevel;
    }
    if (root_.contains("levels")) {
      if (doc_.levels.empty()) {
        Add("levels", "must name a folder");
      } else {
        // A relative folder is taken from baseDir_; with an absolute one the path operator drops
        // baseDir_ and keeps the folder as written.
        scenario.levels = baseDir_ / doc_.levels;
      }
    }
    // A value that is not an array has already been reported by the table, so Pair is spared a
    // second issue about the same key.
    if (root_.contains("screen") && root_["screen"].is_array()) {
      if (std::optional<std::array<double, 2>> screen = Pair(doc_.screen, "screen", true))
        scenario.screen = *screen;
    }
  }

  // Expects one of the five player actions; whatever is not pointer, drag, swing or event is read
  // as a button. `doc` supplies typed values and `object` tells which keys were written.
  void ReadPlayerStep(Step& step, const std::string& action, const StepDoc& doc,
                      const nlohmann::json& object) {
    if (object.contains("pos") && action != "pointer")
      Add(step.path + ".pos", "only a pointer step has a position");
    if (action == "pointer") {
      step.kind = Step::Kind::kPointer;
      if (doc.pointer != "down" && doc.pointer != "up")
        Add(step.path + ".pointer", "expected \"down\" or \"up\", got \"" + doc.pointer + "\"");
      step.pointerDown = doc.pointer == "down";
      // The position may be left out. A malformed one is reported by Pair, which then returns
      // nothing.
      if (object.contains("pos") && object["pos"].is_array())
        step.pointerPos = Pair(doc.pos, step.path + ".pos", false);
    } else if (action == "drag") {
      step.kind = Step::Kind::kDrag;
      const nlohmann::json& drag = object["drag"];
      if (!drag.is_object()) return;  // the table reported it
      if (!drag.contains("by")) {
        Add(step.path + ".drag.by", "missing: the motion [dx, dy] in pixels");
      } else if (std::optional<std::array<double, 2>> by = Pair(doc.drag.by, step.path + ".drag.by", false)) {
        step.dragBy = *by;
      }
      // The default of 1 passes, so only a written 0 or a negative number ends up here.
      if (doc.drag.frames < 1) Add(step.path + ".drag.frames", "must be at least 1");
      step.dragFrames = doc.drag.frames;
    } else if (action == "swing") {
      step.kind = Step::Kind::kSwing;
      const nlohmann::json& swing = object["swing"];
      if (!swing.is_object()) return;
      // An angle of 0 is a valid aim and also the doc's default, so only the raw object shows that
      // it was forgotten. "hold" may be omitted and is then 0.
      if (!swing.contains("angle")) Add(step.path + ".swing.angle", "missing: the aim angle in degrees");
      if (doc.swing.hold < 0) Add(step.path + ".swing.hold", "must not be negative");
      step.swingAngle = doc.swing.angle;
      step.swingHold = doc.swing.hold;
    } else if (action == "event") {
      step.kind = Step::Kind::kEvent;
      if (doc.event.empty()) Add(step.path + ".event", "must name a level event by its id");
      step.event = doc.event;
    } else {
      step.kind = Step::Kind::kButton;
      if (doc.button.empty()) Add(step.path + ".button", "must name a button");
      step.button = doc.button;
    }
  }

  // Both forms of the profile end up as text for the same service reader: a path is loaded from
  // disk, an inline object is written back to text. An omitted profile is read as an empty object.
  // `where` stays empty for the inline form and later decides how issues are labelled.
  void ReadProfile(Scenario& scenario) {
    json::Diagnostics issues;
    std::string text;
    std::string where;
    if (doc_.profile.is_string()) {
      // Resolved against baseDir_, which is the scenario file's own folder when the read came
      // through ReadScenarioFile.
      const std::filesystem::path file = baseDir_ / doc_.profile.get<std::string>();
      Result<std::string> content = json::ReadTextFile(file, json::Limits{}.maxBytes);
      if (!content) {
        Add("profile", file.string() + ": " + content.GetError().message);
        return;
      }
      text = std::move(content).Value();
      where = file.string();
    } else {
      text = doc_.profile.dump();
    }
    Result<services::ServiceProfile> profile = services::ReadServiceProfile(text, issues);
    if (!profile.Ok()) {
      Add("profile", (where.empty() ? "" : where + ": ") + profile.GetError().message);
      return;
    }
    for (const json::Issue& issue : issues.Issues()) {
      // An inline profile is part of the scenario's text, so its issue keeps a path that can be
      // located, such as profile.seed. Places inside a separate file cannot be found in this text;
      // those issues point at "profile" and name the file in the message.
      if (where.empty()) {
        Add(issue.path.empty() ? "profile" : "profile." + issue.path, MessageOf(issue));
      } else {
        Add("profile", where + ": " + issue.ToString());
      }
    }
    scenario.profile = std::move(profile).Value();
    // Has to follow the assignment above, which would overwrite it. The key is tested instead of
    // the value because 0 is a valid seed.
    if (root_.contains("seed")) scenario.profile.seed = doc_.seed;
    // Provisional: ReadSources clears it again when the scenario brings its own configService
    // object.
    scenario.embeddedConfiguration = scenario.profile.configService.payloadSource == "embedded";
  }

  // Each source holds the keys its service would: texts as they are, anything else as its JSON text.
  void ReadSources(Scenario& scenario) {
    services::ServiceProfile& profile = scenario.profile;
    // Presence decides, not content: "configService": {} replaces the profile's payload with the
    // text {}. If "sources" is not an object, contains simply answers false.
    if (root_.contains("sources") && root_["sources"].contains("configService")) {
      profile.configService.payloadSource = "inline";
      profile.configService.payload = doc_.sources.configService.dump();
      scenario.embeddedConfiguration = false;
    }
    for (const auto& [key, value] : doc_.sources.firebase.items()) {
      // dump would put quotes around a text, so texts are taken out directly: "abc" stays abc, 5
      // becomes 5 and {"a":1} becomes {"a":1}. A key the profile already has is overwritten and
      // its other keys stay.
      profile.firebase.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    for (const auto& [key, value] : doc_.sources.gameAnalytics.items()) {
      // Unlike the firebase values, nested values and null are refused here; the loop goes on so
      // that each bad key gets its own issue.
      if (value.is_object() || value.is_array() || value.is_null()) {
        Add("sources.gameAnalytics." + key, json::WrongType("a text or a number", value).message);
        continue;
      }
      profile.gameAnalytics.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
  }

  void ReadHub(Scenario& scenario) {
    // Indexing a const JSON object requires the key to exist, so contains has to come before the
    // brackets.
    if (!root_.contains("hub") || !root_["hub"].is_object()) return;
    const nlohmann::json& hub = root_["hub"];
    if (hub.contains("TestAds")) scenario.hub.TestAds = doc_.hub.TestAds;
    if (hub.contains("ShowDebugLogs")) scenario.hub.ShowDebugLogs = doc_.hub.ShowDebugLogs;
    if (hub.contains("ThemeChangeValue")) scenario.hub.ThemeChangeValue = doc_.hub.ThemeChangeValue;
    if (hub.contains("LoadRemoteValues") && hub["LoadRemoteValues"].is_object()) {
      // Checked here over a scratch tree, so that a typo stops the run instead of being ignored.
      remote_config::RemoteValuesLoad scratch;
      json::Diagnostics issues;
      // The prefix makes the paths start at the scenario's root, so that an issue inside the tree
      // can be located in the text like the others.
      remote_config::RemoteValuesLoadTable().ReadOver(scratch, doc_.hub.LoadRemoteValues, issues,
                                                      "hub.LoadRemoteValues");
      for (const json::Issue& issue : issues.Issues()) Add(issue.path, MessageOf(issue));
      // The JSON itself is passed on; the scratch tree served only for the check and is dropped.
      scenario.hub.LoadRemoteValues = doc_.hub.LoadRemoteValues;
    }
  }

  void ReadStore(Scenario& scenario) {
    for (const auto& [key, value] : doc_.store.items()) {
      std::int32_t number = 0;
      float decimal = 0;
      // The way a number is written picks its stored type: 3 becomes an integer and 3.0 a float.
      // The two read helpers return an error or nothing, hence the negation. A value that fits no
      // branch, such as true or an integer beyond 32 bits, falls through to the issue at the end.
      if (value.is_string()) {
        scenario.store[key] = value.get<std::string>();
      } else if (value.is_number_integer() && !json::ReadInt32(value, number)) {
        scenario.store[key] = number;
      } else if (value.is_number_float() && !json::ReadFloat(value, decimal)) {
        scenario.store[key] = decimal;
      } else {
        Add("store." + key,
            "expected a 32-bit integer, a decimal or a text, got " + json::DescribeValue(value));
      }
    }
  }

  // "every" repeats a step from "at" on; "until" (a time on the step's clock) or "count" (occurrences in
  // all) bounds it, and the nearer bound wins.
  void ReadRepetition(Step& step, const StepDoc& doc, const nlohmann::json& object) {
    const bool every = object.contains("every");
    const bool until = object.contains("until");
    const bool count = object.contains("count");
    // A step without "every" keeps the repetition fields that Step starts with; a lone "until" or
    // "count" is reported because it would have no effect.
    if (!every) {
      if (until) Add(step.path + ".until", "only a step that repeats (\"every\") has an end");
      if (count) Add(step.path + ".count", "only a step that repeats (\"every\") has a count");
      return;
    }
    // From here on the first problem ends the check, since the later ones build on it: the
    // division below needs an "every" above 0 and an "until" not before "at".
    if (!(doc.every > 0)) return Add(step.path + ".every", "must be more than 0 seconds");
    if (!until && !count) return Add(step.path, "a repeating step needs \"until\" or \"count\"");
    if (until && doc.until < doc.at) return Add(step.path + ".until", "must not be before \"at\"");
    if (count && doc.count < 1) return Add(step.path + ".count", "must be at least 1");
    // Starts from the count, or from the largest number when there is none, so that "until" can
    // only lower it.
    std::uint64_t occurrences = count ? static_cast<std::uint64_t>(doc.count) : UINT64_MAX;
    // With at 1, every 0.5 and until 3 there are 4 spans and so 5 occurrences: 1, 1.5, 2, 2.5 and
    // 3. A count of 3 would win over that. In doubles 0.3 / 0.1 comes out just under 3, and
    // flooring it bare would lose the last occurrence.
    if (until) {
      // A hair of slack so that "until" on an exact multiple of "every" is included.
      const double spans = std::floor((doc.until - doc.at) / doc.every + 1e-9);
      // The 1 added is the occurrence at "at" itself. Converting a double too large for the
      // integer type is undefined, so a huge or infinite quotient is skipped and the earlier bound
      // stands.
      if (spans < 1e15) occurrences = std::min(occurrences, static_cast<std::uint64_t>(spans) + 1);
    }
    step.every = doc.every;
    step.occurrences = occurrences;
  }

  void ReadSteps(Scenario& scenario) {
    if (!root_.contains("steps") || !root_["steps"].is_array()) return;
    const nlohmann::json& raw = root_["steps"];
    if (doc_.steps.size() != raw.size()) return;  // refused whole; the table reported why
    // Each word needs its own branch below: the last else takes whatever is left as a restart, so
    // a word added here alone would be read as one. The order is also the order shown in the
    // message.
    static constexpr const char* kActions[] = {"call",    "timeScale",   "pause",  "ad",      "connectivity",
                                               "restart", "consentForm", "memory", "pointer", "drag",
                                               "swing",   "button",      "event"};
    // doc_.steps[i] and raw[i] are the same step, one typed and one as written; the equal sizes
    // checked above make this pairing valid.
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const StepDoc& doc = doc_.steps[i];
      const nlohmann::json& object = raw[i];
      Step step;
      // Remembers the place in the file, which the sorting at the end would otherwise lose.
      step.index = i;
      step.path = "steps[" + std::to_string(i) + "]";
      step.written = object;
      std::vector<std::string> actions;
      for (const char* action : kActions) {
        if (object.contains(action)) actions.emplace_back(action);
      }
      // Without exactly one action the step's kind is unknown, so the rest of it is left
      // unchecked: {"at": 1, "pause": true, "ad": "close"} yields the single issue that it has 2.
      if (actions.size() != 1) {
        std::string list;
        for (const char* action : kActions) list += std::string(list.empty() ? "" : ", ") + action;
        Add(step.path, actions.empty()
                           ? "a step needs one action: " + list
                           : "a step has one action, this one has " + std::to_string(actions.size()));
        continue;
      }
      if (!object.contains("at")) Add(step.path + ".at", "missing: when the step happens, in seconds");
      if (doc.at < 0) Add(step.path + ".at", "must not be negative");
      step.at = doc.at;
      step.clock = ClockOf(doc.clock, step.path + ".clock");
      // Uses the doc's "at" as the start of the repetition, and leaves `step.every` and
      // `step.occurrences` alone if it finds a problem.
      ReadRepetition(step, doc, object);
      if (object.contains("args") && actions[0] != "call")
        Add(step.path + ".args", "only a call takes arguments");
      const std::string& action = actions[0];
      if (action == "call") {
        step.kind = Step::Kind::kCall;
        step.operation = doc.call;
        step.args = doc.args;
        CallProblem problem;
        // Calls are resolved while reading, so an unknown operation or unfit arguments stop the
        // scenario before a run begins. On failure `problem` brings its own path, which may lie
        // deeper than the step's.
        if (std::optional<ResolvedCall> call = ResolveCall(doc.call, doc.args, step.path, problem)) {
          step.call = std::move(*call);
        } else {
          Add(problem.path, problem.message);
        }
      } else if (action == "timeScale") {
        step.kind = Step::Kind::kTimeScale;
        step.timeScale = doc.timeScale;
        if (doc.timeScale < 0) Add(step.path + ".timeScale", "must not be negative");
        // Only noted for now: a later step may be the one that makes this a game scenario, and
        // Read decides once all are known.
        if (doc.timeScale > kMaxGameTimeScale) fastSteps_.push_back(step.path + ".timeScale");
      } else if (action == "pause") {
        step.kind = Step::Kind::kPause;
        // Both values are meaningful, since writing the key already made this a pause step: false
        // lifts the pause.
        step.paused = doc.pause;
      } else if (action == "ad") {
        step.kind = Step::Kind::kAd;
        step.adAction = doc.ad;
        if (doc.ad != "close" && doc.ad != "click")
          Add(step.path + ".ad", "expected \"close\" or \"click\", got \"" + doc.ad + "\"");
      } else if (action == "connectivity") {
        step.kind = Step::Kind::kConnectivity;
        static constexpr const char* kStatuses[] = {"connected", "pending", "no-dns", "walled-garden"};
        static constexpr const char* kReach[] = {"wifi", "carrier", "none"};
        const auto known = [](const auto& list, const std::string& text) {
          return std::find(std::begin(list), std::end(list), text) != std::end(list);
        };
        // The words are checked here because the parse calls below have no way to report an issue
        // with a path.
        if (!known(kStatuses, doc.connectivity.status))
          Add(step.path + ".connectivity.status", "expected connected, pending, no-dns or walled-garden");
        if (!known(kReach, doc.connectivity.reachability))
          Add(step.path + ".connectivity.reachability", "expected wifi, carrier or none");
        step.status = services::ParseNetStatus(doc.connectivity.status);
        step.reachability = services::ParseReachability(doc.connectivity.reachability);
      } else if (action == "consentForm") {
        ReadConsentForm(step, doc.consentForm, object["consentForm"], scenario.profile);
      } else if (action == "pointer" || action == "drag" || action == "swing" || action == "button" ||
                 action == "event") {
        ReadPlayerStep(step, action, doc, object);
      } else if (action == "memory") {
        step.kind = Step::Kind::kMemory;
        const std::string path = step.path + ".memory";
        // With only totalBytes written, availableBytes stays 0 and passes the comparison below, so
        // this loop is what catches the gap.
        for (const char* key : {"totalBytes", "availableBytes"}) {
          if (object["memory"].is_object() && !object["memory"].contains(key))
            Add(path + "." + key, "missing: the figure in bytes");
        }
        if (doc.memory.availableBytes > doc.memory.totalBytes)
          Add(path + ".availableBytes", "must not exceed totalBytes");
        step.totalMemoryBytes = doc.memory.totalBytes;
        step.availableMemoryBytes = doc.memory.availableBytes;
      } else {
        step.kind = Step::Kind::kRestart;
        // "restart": false counts as an action by its presence but would do nothing, so it is
        // refused instead of restarting the app.
        if (!doc.restart) Add(step.path + ".restart", "write true to restart the app, or leave the step out");
      }
      (step.clock == Clock::kReal ? scenario.realSteps : scenario.gameSteps).push_back(std::move(step));
    }
    // Times on different clocks cannot be compared, so each list is sorted on its own.
    for (std::vector<Step>* steps : {&scenario.realSteps, &scenario.gameSteps}) {
      // Steps with equal times keep the order of the file: two steps at 2.0 stay as written. A
      // repeating step is placed by its first occurrence.
      std::stable_sort(steps->begin(), steps->end(),
                       [](const Step& a, const Step& b) { return a.at < b.at; });
    }
  }

  // Needs the profile already read. It collects issues and still fills in the step at the end,
  // since Read withholds the scenario if anything was reported.
  void ReadConsentForm(Step& step, const ConsentFormDoc& doc, const nlohmann::json& object,
                       const services::ServiceProfile& profile) {
    step.kind = Step::Kind::kConsentForm;
    const std::string path = step.path + ".consentForm";
    // Otherwise the simulated user answers by itself and the step would find no form to answer.
    if (profile.consent.answerMode != "scripted")
      Add(path, "needs the profile's consent.answerMode \"scripted\"");
    if (!object.is_object()) return;  // the table reported it
    if (!object.contains("answer")) {
      Add(path + ".answer", "missing: accept-all, reject-all or custom");
    } else if (doc.answer != "accept-all" && doc.answer != "reject-all" && doc.answer != "custom") {
      Add(path + ".answer", "expected accept-all, reject-all or custom, got \"" + doc.answer + "\"");
    }
    // Also applies when the answer is missing or misspelt, so such a step can get two issues.
    if (object.contains("consentedPurposes") && doc.answer != "custom")
      Add(path + ".consentedPurposes", "only a custom answer names purposes");
    for (std::size_t i = 0; i < doc.consentedPurposes.size(); ++i) {
      const std::int32_t purpose = doc.consentedPurposes[i];
      // Purposes are numbered from 1, so 0 is refused as well as anything above the last one.
      if (purpose < 1 || purpose > services::kTcfPurposeCount)
        Add(path + ".consentedPurposes[" + std::to_string(i) + "]",
            "expected a TCF purpose from 1 to " + std::to_string(services::kTcfPurposeCount));
    }
    step.consentAnswer = services::ConsentAnswer{doc.answer, doc.consentedPurposes};
  }

  const nlohmann::json& root_;
  std::filesystem::path baseDir_;
  ScenarioDoc doc_;
  std::vector<ScenarioIssue> issues_;
};

}  // namespace

// A start level is enough by itself, even 0; otherwise one player's step on either clock decides.
// A "levels" folder or a "screen" size alone does not make it a game.
bool Scenario::PlaysGame() const {
  if (startLevel) return true;
  for (const std::vector<Step>* steps : {&realSteps, &gameSteps}) {
    for (const Step& step : *steps) {
      if (step.IsGameStep()) return true;
    }
  }
  return false;
}

std::string ScenarioIssue::ToString() const {
  std::string text;
  if (position)
    text += "line " + std::to_string(position->line) + ", column " + std::to_string(position->column) + ": ";
  if (!path.empty()) text += path + ": ";
  return text + message;
}

ScenarioRead ReadScenario(std::string_view text, const std::filesystem::path& baseDir) {
  ScenarioRead read;
  json::ParseError parseError;
  Result<nlohmann::json> parsed = json::Parse(text, {}, &parseError);
  if (!parsed.Ok()) {
    ScenarioIssue issue{"", parseError.message, {}};
    // A line of 0 means the parser gave no place, and the issue then goes without a position.
    if (parseError.line > 0) issue.position = json::TextPosition{parseError.line, parseError.column};
    read.issues.push_back(std::move(issue));
    return read;
  }
  // The reader refers to the value inside `parsed`, which therefore has to stay alive until the
  // reading is done.
  Reader reader(parsed.Value(), baseDir);
  read.scenario = reader.Read();
  read.issues = std::move(reader.Issues());
  // The parsed JSON no longer knows where its values stood, so each path is looked up in the
  // original text.
  for (ScenarioIssue& issue : read.issues) issue.position = LocatePath(text, issue.path);
  if (!read.issues.empty()) read.scenario.reset();
  return read;
}

ScenarioRead ReadScenarioFile(const std::filesystem::path& file) {
  Result<std::string> content = json::ReadTextFile(file, json::Limits{}.maxBytes);
  if (!content) {
    ScenarioRead read;
    read.issues.push_back({"", content.GetError().message, {}});  // the caller names the file
    return read;
  }
  // The file's folder becomes the base for the relative profile and levels paths, so a scenario
  // does not depend on the current directory.
  return ReadScenario(content.Value(), file.parent_path());
}

}  // namespace lancer::sim
