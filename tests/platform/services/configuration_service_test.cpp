/*
 * Drives the configuration service through initialisation, sign-in and fetches, in a world whose
 * time moves only when the test steps it. Each test shapes a copy of the default profile into one
 * scenario, builds a HubRun from it and starts an asynchronous call whose callback writes into
 * locals of the test. Those locals mean something only after enough frames have been stepped, so
 * each test steps first and then checks what the callbacks were told. The fetch tests compare that
 * with the settings the service now holds and, in most cases, with the hub's records.
 */
#include "platform/services/configuration_service.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/hub_run.h"
#include "support/temp_dir.h"

namespace lancer::services {
namespace {

using testing::HubRun;

// Hands `change` only the configService part of a fresh default profile, so the scenarios share no
// state and whatever they leave alone keeps its default.
ServiceProfile WithConfig(const std::function<void(ConfigServiceProfile&)>& change) {
  ServiceProfile profile = DefaultServiceProfile();
  change(profile.configService);
  return profile;
}

TEST(ConfigurationService, InitialisesAfterItsLatencyOrFailsBackToUninitialised) {
  // The same text is both the scripted error and the message expected back; error.empty() picks
  // the final state to expect.
  for (const std::string error : {"", "Project not linked"}) {
    SCOPED_TRACE(error);
    HubRun run(WithConfig([&](ConfigServiceProfile& p) { p.initializationError = error; }));
    ConfigurationService& service = run.Hub().ConfigService();
    // Optional, so that "not called yet" stays distinct from "called with an empty message", which
    // is how success is reported.
    std::optional<std::string> told;
    service.InitializeAsync([&](const std::string& message) { told = message; });
    EXPECT_EQ(service.State(), ServicesState::kInitializing);
    run.World().StepFrames(2);  // 0.033 s of the 0.05 s latency
    EXPECT_FALSE(told.has_value());
    // The third frame brings the time to 3/60 = 0.05 s, exactly the latency, and the callback must
    // have run by then.
    run.World().StepFrames(1);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(*told, error);
    EXPECT_EQ(service.State(), error.empty() ? ServicesState::kInitialized : ServicesState::kUninitialized);
  }
}

TEST(ConfigurationService, SignInReportsEachFailureKindWithItsMessage) {
  struct Case {
    std::string authentication;
    std::string request;
    SignInFailure failure;
    std::string message;
  };
  // The two errors come from separate profile fields and no case sets both, so nothing here fixes
  // which of them would win.
  const Case cases[] = {
      {"", "", SignInFailure::kNone, ""},
      {"invalid token", "", SignInFailure::kAuthentication, "invalid token"},
      {"", "503 from the auth service", SignInFailure::kRequest, "503 from the auth service"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    HubRun run(WithConfig([&](ConfigServiceProfile& p) {
      p.authenticationError = c.authentication;
      p.signInRequestError = c.request;
    }));
    ConfigurationService& service = run.Hub().ConfigService();
    // Failure kind and message are stored as one pair, so a value here proves that the callback
    // ran and gave both.
    std::optional<std::pair<SignInFailure, std::string>> told;
    service.SignInAnonymouslyAsync(
        [&](SignInFailure failure, const std::string& message) { told.emplace(failure, message); });
    run.StepSeconds(0.2);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->first, c.failure);
    EXPECT_EQ(told->second, c.message);
    EXPECT_EQ(service.IsSignedIn(), c.failure == SignInFailure::kNone);
  }
}

// What a fetch told its subscriber and its caller.
struct FetchSeen {
  int notifications = 0;
  // Empty until the caller's callback runs, then its success flag.
  std::optional<bool> ok;
  std::string error;
};

// Subscribes, starts one fetch and steps until the caller's callback has run. Use it once per
// HubRun: the subscription stays in place and refers to this call's local, so a later fetch on the
// same run must not reach it.
FetchSeen Fetch(HubRun& run) {
  FetchSeen seen;
  ConfigurationService& service = run.Hub().ConfigService();
  service.SubscribeFetchCompleted([&](const ConfigResponse& response) {
    // The origin is "remote" for each payload source, inline, file or embedded.
    EXPECT_EQ(response.origin, "remote");
    ++seen.notifications;
  });
  service.FetchConfigsAsync(nlohmann::json::object(), nlohmann::json::object(),
                            [&](bool ok, const std::string& error) {
                              // Subscribers hear of the new configuration before the caller does.
                              EXPECT_EQ(seen.notifications, ok ? 1 : 0);
                              seen.ok = ok;
                              seen.error = error;
                            });
  // Waits for an answer of either kind; waiting for success would make a failed fetch run into the
  // step limit.
  EXPECT_TRUE(run.StepUntil([&] { return seen.ok.has_value(); }));
  return seen;
}

TEST(ConfigurationService, FetchesFromInlineFileAndEmbeddedSources) {
  lancer::testing::TempDir dir;
  const std::filesystem::path file = dir.Path() / "config.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a fetch reads it.
  std::ofstream(file)
      << R"({"RemoteJsonValues": {"Other_Varibles": {"FireBase_Json": true}}, "from": "file"})";

  struct Case {
    std::string source;
    // With nullopt the test never sets an embedded payload; the fetch then still succeeds, with a
    // configuration that lacks both keys.
    std::optional<std::string> embedded;
    std::string expectedFrom;  // the "from" setting, empty when the configuration has no such key
  };
  const Case cases[] = {
      {"inline", std::nullopt, "inline"},
      {"file", std::nullopt, "file"},
      {"embedded", R"({"RemoteJsonValues": "{\"Other_Varibles\": {}}", "from": "embedded"})", "embedded"},
      {"embedded", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + (c.embedded ? " with payload" : ""));
    HubRun run(WithConfig([&](ConfigServiceProfile& p) {
      // The inline payload and the file are supplied in every case and differ in "from", so
      // reading the wrong source shows up as the wrong text.
      p.payloadSource = c.source;
      p.payload = R"({"RemoteJsonValues": {"a": 1}, "from": "inline"})";
      p.payloadFile = file.string();
    }));
    if (c.embedded) run.Hub().SetEmbeddedPayload(*c.embedded);
    const FetchSeen seen = Fetch(run);
    EXPECT_EQ(seen.ok, true) << seen.error;
    EXPECT_EQ(seen.notifications, 1);
    const RuntimeConfig& config = run.Hub().ConfigService().AppConfig();
    EXPECT_EQ(config.GetString("from"), c.expectedFrom);
    EXPECT_EQ(config.HasKey("RemoteJsonValues"), !c.expectedFrom.empty());
    ASSERT_EQ(run.Hub().Recorder().Find("config", "fetch-completed").size(), 1u);
  }
}

TEST(RuntimeConfig, GivesObjectSettingsAsJsonTextAndStringSettingsAsTheyAre) {
  // "object" is a nested JSON object, while "text" is a string that itself contains JSON.
  const RuntimeConfig config(nlohmann::json::parse(R"({"object": {"a": [1, 2]}, "text": "{\"b\": true}"})"));
  // Both sides are parsed so that spacing in the produced text does not matter. The string setting
  // below is compared as text, because it must come back unchanged and without a second layer of
  // quotes.
  EXPECT_EQ(nlohmann::json::parse(config.GetJson("object")), nlohmann::json::parse(R"({"a": [1, 2]})"));
  EXPECT_EQ(config.GetJson("text"), R"({"b": true})");
  // A missing key gives an empty object, which a caller can parse like any other setting.
  EXPECT_EQ(config.GetJson("missing"), "{}");
  EXPECT_EQ(config.GetString("missing", "none"), "none");
}

TEST(ConfigurationService, AFailedFetchDeliversNothingAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void(ConfigServiceProfile&)> change;
    std::string reason;  // part of the error text
  };
  const Case cases[] = {
      {"profile error", [](ConfigServiceProfile& p) { p.fetchError = "quota exceeded"; }, "quota exceeded"},
      {"inline garbage",
       [](ConfigServiceProfile& p) {
         p.payloadSource = "inline";
         p.payload = "{\"a\": ";
       },
       "line 1"},
      {"inline array",
       [](ConfigServiceProfile& p) {
         p.payloadSource = "inline";
         // Valid JSON, but settings are looked up by key, so only an object at the top is
         // accepted.
         p.payload = "[1]";
       },
       "not an object"},
      {"missing file",
       [](ConfigServiceProfile& p) {
         p.payloadSource = "file";
         p.payloadFile = "/nonexistent/config.json";
       },
       "/nonexistent/config.json"},
      {"unknown source", [](ConfigServiceProfile& p) { p.payloadSource = "carrier-pigeon"; },
       "carrier-pigeon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HubRun run(WithConfig(c.change));
    const FetchSeen seen = Fetch(run);
    // An empty optional does not equal false, so this also fails if the callback never ran.
    EXPECT_EQ(seen.ok, false);
    EXPECT_NE(seen.error.find(c.reason), std::string::npos) << seen.error;
    EXPECT_EQ(seen.notifications, 0);
    EXPECT_TRUE(run.Hub().ConfigService().AppConfig().Settings().empty());
    const auto failed = run.Hub().Recorder().Find("config", "fetch-failed");
    ASSERT_EQ(failed.size(), 1u);
    // The record and the caller must be given the same error text.
    EXPECT_EQ(failed[0].fields["error"], seen.error);
  }
}

TEST(ConfigurationService, EveryFetchTellsTheSubscribersStillSubscribed) {
  HubRun run(WithConfig([](ConfigServiceProfile& p) {
    p.payloadSource = "inline";
    p.payload = R"({"kept": "yes"})";
  }));
  ConfigurationService& service = run.Hub().ConfigService();
  int once = 0;
  int always = 0;
  // Declared before the subscription so that the callback can capture it by reference. It gets its
  // value when SubscribeFetchCompleted returns, before the fetches below start.
  int onceId = 0;
  onceId = service.SubscribeFetchCompleted([&](const ConfigResponse&) {
    ++once;
    // Unsubscribes from inside its own notification. The subscriber after it must still hear of
    // this fetch, and the second fetch must skip this one: once ends at 1, always at 2.
    service.UnsubscribeFetchCompleted(onceId);
  });
  service.SubscribeFetchCompleted([&](const ConfigResponse&) { ++always; });
  service.FetchConfigsAsync({}, {});
  // Started before the first fetch has been stepped to its end; both must complete.
  service.FetchConfigsAsync({}, {});
  run.StepSeconds(0.5);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(always, 2);
  EXPECT_EQ(service.AppConfig().GetString("kept"), "yes");
}

}  // namespace
}  // namespace lancer::services
