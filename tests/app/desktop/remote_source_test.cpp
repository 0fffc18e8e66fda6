// `--remote`: which values are refused, and that the payload it names is what the game's configuration
// service delivers.

#include "remote_source.h"

#include <gtest/gtest.h>

#include <fstream>

#include "content/game_boot.h"
#include "platform/engine/world.h"
#include "platform/services/configuration_service.h"
#include "platform/services/service_hub.h"
#include "platform/store/prefs_store.h"
#include "support/temp_dir.h"

namespace lancer::desktop {
namespace {

// CheckRemoteSource answers with the reason for a refusal, or with an empty optional when it
// accepts the value. Each refusal is matched by a fragment, so the wording around it may change
// freely.
TEST(RemoteSource, RefusesOtherSchemesAndUnreadableFiles) {
  testing::TempDir dir;
  const std::string readable = (dir.Path() / "payload.json").string();
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // checked.
  std::ofstream(readable) << "{}";
  struct Case {
    std::string value;
    const char* refusal;  // part of the reason; null: accepted
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/config.json", nullptr},
      {"https://example.org/c", nullptr},
      {readable, nullptr},
      {"ftp://example.org/config.json", "\"ftp\" is not supported"},
      {"file:///tmp/config.json", "\"file\" is not supported"},
      {"http://", "no host"},
      {(dir.Path() / "missing.json").string(), "cannot read the file"},
      {dir.Path().string(), "a folder"},
      {"", "no file or URL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<std::string> refused = CheckRemoteSource(c.value);
    if (!c.refusal) {
      EXPECT_FALSE(refused) << *refused;
    } else {
      ASSERT_TRUE(refused);
      EXPECT_NE(refused->find(c.refusal), std::string::npos) << *refused;
    }
  }
}

TEST(RemoteSource, TheGameIsConfiguredFromTheFileInsteadOfTheProfilesSource) {
  testing::TempDir dir;
  const nlohmann::json payload = {
      {"RemoteJsonValues", {{"Main_Control_Switch", {{"All_Banner_Status", false}}}}}};
  std::ofstream(dir.Path() / "payload.json") << payload.dump();
  content::GameBoot boot;
  // The profile gets an inline payload with no values in it, so settings equal to the file's can
  // only have come through UseRemoteSource.
  boot.profile.configService.payloadSource = "inline";
  boot.profile.configService.payload = R"({"RemoteJsonValues": {}})";
  UseRemoteSource(boot.profile.configService, (dir.Path() / "payload.json").string());

  // Opened outside the block so that the world given this store is destroyed before it.
  std::unique_ptr<store::PrefsStore> prefs = store::PrefsStore::Open(dir.Path() / "prefs.db");
  {
    engine::World world;
    world.SetPrefs(*prefs);
    content::BootGame(world, boot);
    // 300 frames of 1/60 s, five seconds of game time, in which the service can deliver the
    // payload.
    for (int frame = 0; frame < 5 * 60; ++frame) world.StepFrame(1.0 / 60);
    const nlohmann::json& settings =
        world.GetSystem<services::ServiceHub>().ConfigService().AppConfig().Settings();
    // The whole document is compared, including the outer RemoteJsonValues object.
    EXPECT_EQ(settings, payload);
  }
}

}  // namespace
}  // namespace lancer::desktop
