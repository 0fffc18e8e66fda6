// Fetches of the configuration over HTTP from a loopback server the test runs itself.

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/configuration_service.h"
#include "platform/services/hub_run.h"

namespace lancer::services {
namespace {

using testing::HubRun;

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& answer) {
      answer.set_content(R"({"RemoteJsonValues": {"Other_Varibles": {"FireBase_Json": false}}})",
                         "application/json");
    });
    server_.Get("/error", [](const httplib::Request&, httplib::Response& answer) {
      answer.status = 500;
      answer.set_content(R"({"error": "internal"})", "application/json");
    });
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& answer) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      answer.set_content("{}", "application/json");
    });
    server_.Get("/garbage", [](const httplib::Request&, httplib::Response& answer) {
      answer.set_content("<html>maintenance</html>", "text/html");
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& answer) {
      // A valid JSON object over the limit, sent in pieces so the client has to stop reading.
      constexpr std::size_t kLength = 3 << 20;
      answer.set_content_provider(kLength, "application/json",
                                  [](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                    std::string chunk(std::min<std::size_t>(length, 64 << 10), ' ');
                                    if (offset == 0) chunk[0] = '{';
                                    if (offset + chunk.size() == kLength) chunk.back() = '}';
                                    return sink.write(chunk.data(), chunk.size());
                                  });
    });
    server_.Get("/nul", [](const httplib::Request&, httplib::Response& answer) {
      answer.set_content(std::string("{\"RemoteJsonValues\": {}}\0 garbage {{{", 37), "application/json");
    });
    server_.Get("/trickle", [](const httplib::Request&, httplib::Response& answer) {
      // Valid JSON, a byte every 50 ms: each read succeeds well within any time-out, the whole takes 5 s.
      static const std::string kBody = "{\"RemoteJsonValues\": {}" + std::string(75, ' ') + "}";
      answer.set_content_provider(kBody.size(), "application/json",
                                  [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                    return sink.write(kBody.data() + offset, 1);
                                  });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the loop running for ever.
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }

  bool Bound() const { return port_ > 0; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
};

struct Fetched {
  bool done = false;
  bool ok = false;
  std::string error;
  int notifications = 0;
};

Fetched FetchUrl(const std::string& url, double timeoutSeconds = 2) {
  ServiceProfile profile = DefaultServiceProfile();
  profile.configService.payloadSource = "url";
  profile.configService.payloadUrl = url;
  profile.configService.httpTimeoutSeconds = timeoutSeconds;
  HubRun run(profile);
  ConfigurationService& service = run.Hub().ConfigService();
  Fetched fetched;
  service.SubscribeFetchCompleted([&](const ConfigResponse&) { ++fetched.notifications; });
  service.FetchConfigsAsync({}, {}, [&](bool ok, const std::string& error) {
    fetched = {true, ok, error, fetched.notifications};
  });
  EXPECT_TRUE(run.StepUntil([&] { return fetched.done; }));
  if (fetched.ok) {
    EXPECT_TRUE(service.AppConfig().HasKey("RemoteJsonValues"));
  } else {
    EXPECT_TRUE(service.AppConfig().Settings().empty());
  }
  return fetched;
}

TEST(ConfigurationServiceHttp, DeliversAJsonObjectAnsweredWithSuccess) {
  LoopbackServer server;
  ASSERT_TRUE(server.Bound());
  const Fetched fetched = FetchUrl(server.Url("/ok"));
  EXPECT_TRUE(fetched.ok) << fetched.error;
  EXPECT_EQ(fetched.notifications, 1);
}

TEST(ConfigurationServiceHttp, RefusesBadAnswersAndDeliversNothing) {
  LoopbackServer server;
  ASSERT_TRUE(server.Bound());
  struct Case {
    std::string path;
    double timeoutSeconds;
    std::string reason;
  };
  const Case cases[] = {
      {"/error", 2, "HTTP status 500"},
      {"/slow", 0.2, "timed out"},
      {"/garbage", 2, "line 1, column 1"},
      {"/huge", 2, "over 1 MiB"},
      // A NUL used to end the document, so the garbage after it was applied with the rest.
      {"/nul", 2, "NUL byte"},
      // The time-out bounds the whole request, not each read.
      {"/trickle", 0.3, "timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Fetched fetched = FetchUrl(server.Url(c.path), c.timeoutSeconds);
    EXPECT_FALSE(fetched.ok);
    EXPECT_EQ(fetched.notifications, 0);
    EXPECT_NE(fetched.error.find(c.reason), std::string::npos) << fetched.error;
    EXPECT_NE(fetched.error.find(c.path), std::string::npos) << fetched.error;
  }
}

TEST(ConfigurationServiceHttp, ReportsAServerThatIsNotThere) {
  std::string url;
  {
    LoopbackServer gone;  // its port was just given up, so nobody listens there now
    ASSERT_TRUE(gone.Bound());
    url = gone.Url("/ok");
  }
  const Fetched fetched = FetchUrl(url);
  EXPECT_FALSE(fetched.ok);
  EXPECT_NE(fetched.error.find("connect"), std::string::npos) << fetched.error;
}

TEST(ConfigurationServiceHttp, AFetchThatDoesNotHoldFramesLetsThemRunOn) {
  LoopbackServer server;
  ASSERT_TRUE(server.Bound());
  ServiceProfile profile = DefaultServiceProfile();
  profile.configService.payloadSource = "url";
  profile.configService.payloadUrl = server.Url("/slow");  // answers after 800 ms
  profile.configService.httpTimeoutSeconds = 5;
  HubRun run(profile);
  ConfigurationService& service = run.Hub().ConfigService();
  service.SetFetchHoldsFrames(false);
  bool done = false;
  bool ok = false;
  service.FetchConfigsAsync({}, {}, [&](bool success, const std::string&) {
    done = true;
    ok = success;
  });
  // Held frames would each wait for the answer; these run while the server still sleeps.
  run.World().StepFrames(3);
  EXPECT_FALSE(done);
  EXPECT_TRUE(run.StepUntil([&] { return done; }));
  EXPECT_TRUE(ok);

  // One still running when the service goes is cut short, not waited for to its end.
  service.FetchConfigsAsync({}, {}, [](bool, const std::string&) {});
}

TEST(ConfigurationServiceHttp, RefusesUrlsAndTimeOutsTheClientCannotTake) {
  struct Case {
    std::string url;
    double timeoutSeconds;
    std::string reason;
  };
  // The client throws for these schemes; on its worker thread that ended the process.
  const Case cases[] = {
      {"ftp://127.0.0.1/c.json", 2, "scheme \"ftp\" is not supported"},
      {"gopher://127.0.0.1/c.json", 2, "scheme \"gopher\" is not supported"},
      {"127.0.0.1/c.json", 2, "not an absolute"},
      {"http://", 2, "no host"},
      {"http://127.0.0.1:9/c.json", 1e300, "time-out must be from"},
      {"http://127.0.0.1:9/c.json", -1, "time-out must be from"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const Fetched fetched = FetchUrl(c.url, c.timeoutSeconds);
    EXPECT_FALSE(fetched.ok);
    EXPECT_NE(fetched.error.find(c.reason), std::string::npos) << fetched.error;
  }
}

}  // namespace
}  // namespace lancer::services
