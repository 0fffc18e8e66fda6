/*
 * Simulates a remote configuration service whose delays, failures and payload come from the hub's
 * profile. Initialisation, sign-in and fetches from local sources are finished by delayed hub
 * callbacks, whereas a URL fetch runs on another thread and posts its result back to the main
 * thread. Whatever the source, settings must parse to a JSON object before Deliver replaces the
 * current configuration and notifies subscribers. HTTP requests are guarded by a second thread
 * that shuts the client's socket at the deadline or on cancellation. Worker code works on copied
 * values and an atomic flag, leaving the service's other state to the main thread.
 */
#include "platform/services/configuration_service.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "platform/json/parse.h"
#include "platform/services/service_hub.h"
#include "platform/util/result.h"

namespace lancer::services {
namespace {

// 1048576 bytes. The same limit is given to the parser for local sources and applied to HTTP
// bodies while they arrive.
constexpr std::size_t kMaxPayloadBytes = 1 << 20;

// Lists the setting names without their values, for the fetch record. The argument must be an
// object, since key() throws on array iterators; RequireObject ensures that before delivery.
nlohmann::json KeysOf(const nlohmann::json& settings) {
  nlohmann::json keys = nlohmann::json::array();
  for (auto it = settings.begin(); it != settings.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Passes a good result through and prefixes errors with `what`, so the message names the source.
// Valid JSON of another kind, such as [1, 2], is refused too, because settings are looked up by
// key.
Result<nlohmann::json> RequireObject(Result<nlohmann::json> parsed, const std::string& what) {
  if (!parsed) return Error{what + ": " + parsed.GetError().message};
  if (!parsed.Value().is_object()) {
    return Error{what + ": the configuration is " + json::DescribeValue(parsed.Value()) + ", not an object"};
  }
  return parsed;
}

Result<nlohmann::json> ParseSettings(std::string_view text, const std::string& what) {
  return RequireObject(json::Parse(text, json::Limits{kMaxPayloadBytes}), what);
}

std::string DescribeHttpError(httplib::Error error, double timeoutSeconds) {
  // Dumping through JSON gives the short form of the number: 2.5 prints as "2.5", where
  // std::to_string would print "2.500000".
  const std::string after = " (time-out " + nlohmann::json(timeoutSeconds).dump() + " s)";
  switch (error) {
    case httplib::Error::Connection:
      return "cannot connect";
    case httplib::Error::ConnectionTimeout:
      return "connection timed out" + after;
    case httplib::Error::Read:
      return "no complete answer: read failed or timed out" + after;
    default:
      return "request failed: " + httplib::to_string(error);
  }
}

// httplib's time-outs bound each connect, read and write, so a server trickling a byte at a time could
// hold a request for ever. This gives the whole request one deadline: when it passes, the client's socket
// is shut down from here, which makes the request fail at once. A set `cancel` ends it the same way.
class RequestDeadline {
 public:
  RequestDeadline(httplib::Client& client, std::chrono::microseconds limit, const std::atomic<bool>* cancel)
      : client_(client), cancel_(cancel), thread_([this, limit] { Watch(limit); }) {}
  ~RequestDeadline() {
    {
      // Setting the flag under the mutex means the watcher cannot miss it between testing and
      // going to sleep. The inner scope then frees the mutex before join(); holding it there would
      // deadlock, as the watcher needs it to leave its wait.
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  RequestDeadline(const RequestDeadline&) = delete;
  RequestDeadline& operator=(const RequestDeadline&) = delete;

  // Also true after a cancellation, since Watch leaves its first loop the same way in both cases.
  bool Expired() {
    std::lock_guard lock(mutex_);
    return expired_;
  }

 private:
  // Runs on thread_ in two phases: sleep until the request is done, cancelled or out of time, then
  // keep stopping the client until the destructor reports that the request is over.
  void Watch(std::chrono::microseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(mutex_);
    // Waits in slices so that a cancellation is seen soon.
    while (!done_ && !Cancelled() && std::chrono::steady_clock::now() < deadline) {
      // The last slice is cut to the deadline: with a limit of 50 ms the waits are about 20, 20
      // and 10 ms. The predicate guards against spurious wake-ups.
      changed_.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + kCancelCheck),
                          [this] { return done_; });
    }
    if (done_) return;
    expired_ = true;
    // stop() acts only on a request in flight; one caught between connecting and sending is caught by
    // the next call.
    while (!done_) {
      // The mutex is released around stop() so that Expired() and the destructor are not held up
      // by the call into the client.
      lock.unlock();
      client_.stop();
      lock.lock();
      changed_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; });
    }
  }

  bool Cancelled() const { return cancel_ != nullptr && cancel_->load(); }

  static constexpr std::chrono::milliseconds kCancelCheck{20};
  // Held by reference and used by the watcher, so the client must outlive this object.
  httplib::Client& client_;
  const std::atomic<bool>* cancel_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool done_ = false;
  bool expired_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

// Checks the arguments, splits the URL, streams the body under a size limit and a deadline, then
// parses it. Failures it detects come back as an Error starting with "GET" and the URL; exceptions
// are left to HttpGet.
Result<nlohmann::json> HttpGetUnguarded(const std::string& url, double timeoutSeconds,
                                        const std::atomic<bool>* cancel) {
  const std::string what = "GET " + url;
  if (std::optional<std::string> refused = CheckPayloadUrl(url)) return Error{what + ": " + *refused};
  if (std::optional<std::string> refused = CheckHttpTimeout(timeoutSeconds))
    return Error{what + ": time-out " + *refused};
  const std::size_t schemeEnd = url.find("://");
  // The search starts after "://" so that the scheme's own slashes are not taken for the path. A
  // host followed by /a?b=1 is split just before that slash, query included in the path; a host
  // alone gets the path "/". CheckPayloadUrl has already guaranteed that "://" is present.
  const std::size_t pathStart = url.find('/', schemeEnd + 3);
  const std::string origin = url.substr(0, pathStart);
  const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);

  httplib::Client client(origin);
  if (!client.is_valid()) return Error{what + ": unsupported URL"};
  // 0.25 s becomes 250000 microseconds. The range check above has already excluded NaN and huge
  // values, for which the rounding would have no usable result.
  const auto timeout = std::chrono::microseconds(std::llround(timeoutSeconds * 1e6));
  client.set_connection_timeout(timeout);
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  // Declared after the client and therefore destroyed first, which joins the watcher while the
  // client still exists.
  RequestDeadline deadline(client, timeout, cancel);

  std::string body;
  bool tooLarge = false;
  httplib::Result answer = client.Get(
      path, [](const httplib::Response&) { return true; },
      [&](const char* data, std::size_t length) {
        // Stop reading at the limit so that a huge answer is never held in memory.
        if (body.size() + length > kMaxPayloadBytes) {
          tooLarge = true;
          // Returning false makes httplib abandon the request.
          return false;
        }
        body.append(data, length);
        return true;
      });
  // An abandoned or stopped request also shows up as a failed answer, so these two specific causes
  // are tested before the general error, which would hide them.
  if (tooLarge) return Error{what + ": answer body over 1 MiB refused"};
  if (deadline.Expired()) {
    return Error{what + ": timed out: no complete answer within the time-out (" +
                 nlohmann::json(timeoutSeconds).dump() + " s for the whole request)"};
  }
  if (!answer) return Error{what + ": " + DescribeHttpError(answer.error(), timeoutSeconds)};
  // The body has been read whatever the status; only here is anything outside 200 to 299 refused,
  // so an error page is never parsed as settings.
  if (answer->status < 200 || answer->status > 299) {
    return Error{what + ": HTTP status " + std::to_string(answer->status)};
  }
  return ParseSettings(body, what);
}

// Runs on a worker thread; touches nothing of the service. The client throws for URLs it cannot take;
// on a worker that would end the process.
Result<nlohmann::json> HttpGet(const std::string& url, double timeoutSeconds,
                               const std::atomic<bool>* cancel = nullptr) {
  try {
    return HttpGetUnguarded(url, timeoutSeconds, cancel);
  } catch (const std::exception& exception) {
    return Error{"GET " + url + ": " + exception.what()};
  }
}

}  // namespace

std::optional<std::string> CheckPayloadUrl(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return "not an absolute http:// or https:// URL";
    return "scheme \"" + std::string(url.substr(0, schemeEnd)) + "\" is not supported (only http and https)";
  }
  if (url.substr(url.find("://") + 3).empty()) return "no host";
  return std::nullopt;
}

std::optional<std::string> CheckHttpTimeout(double seconds) {
  // Written as a negated range test so that NaN is refused: both comparisons are false for it, and
  // the negation turns that into a refusal. The two limits themselves are accepted.
  if (!(seconds >= kMinHttpTimeoutSeconds && seconds <= kMaxHttpTimeoutSeconds)) {
    return "must be from " + nlohmann::json(kMinHttpTimeoutSeconds).dump() + " to " +
           nlohmann::json(kMaxHttpTimeoutSeconds).dump() + " seconds";
  }
  return std::nullopt;
}

bool RuntimeConfig::HasKey(std::string_view key) const {
  return settings_.is_object() && settings_.contains(key);
}

// A string setting comes back without added quotes, and other values are serialised: 5 gives "5"
// and null gives "null". The fallback covers a missing key only, not a null value.
std::string RuntimeConfig::GetJson(std::string_view key, std::string_view fallback) const {
  if (!HasKey(key)) return std::string(fallback);
  const nlohmann::json& value = settings_.find(key).value();
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Converts exactly as GetJson does; the two differ only in the default fallback, empty here and
// "{}" there.
std::string RuntimeConfig::GetString(std::string_view key, std::string_view fallback) const {
  if (!HasKey(key)) return std::string(fallback);
  const nlohmann::json& value = settings_.find(key).value();
  return value.is_string() ? value.get<std::string>() : value.dump();
}

void ConfigurationService::InitializeAsync(std::function<void(const std::string& error)> done) {
  state_ = ServicesState::kInitializing;
  hub_.Record("config", "initialize");
  // The callback holds a plain `this`, so the service must still exist when it runs. The profile's
  // error is read when the delay ends, not when the call is made.
  hub_.After(hub_.Profile().configService.initializeLatencySeconds, [this, done = std::move(done)] {
    const std::string error = hub_.Profile().configService.initializationError;
    // The state changes before `done` runs, so a callback that asks for State() sees the outcome.
    state_ = error.empty() ? ServicesState::kInitialized : ServicesState::kUninitialized;
    if (error.empty()) {
      hub_.Record("config", "initialized");
    } else {
      hub_.Record("config", "initialize-failed", {{"error", error}});
    }
    if (done) done(error);
  });
}

void ConfigurationService::SignInAnonymouslyAsync(
    std::function<void(SignInFailure failure, const std::string& message)> done) {
  hub_.Record("config", "sign-in");
  hub_.After(hub_.Profile().configService.signInLatencySeconds, [this, done = std::move(done)] {
    const ConfigServiceProfile& profile = hub_.Profile().configService;
    SignInFailure failure = SignInFailure::kNone;
    std::string message;
    // When the profile sets both errors, the authentication error wins and the request error is
    // not reported.
    if (!profile.authenticationError.empty()) {
      failure = SignInFailure::kAuthentication;
      message = profile.authenticationError;
    } else if (!profile.signInRequestError.empty()) {
      failure = SignInFailure::kRequest;
      message = profile.signInRequestError;
    }
    // Assigned on failure as well, so a failed attempt after a successful one leaves the service
    // signed out.
    signedIn_ = failure == SignInFailure::kNone;
    // Indexed by the value of SignInFailure, so the order must match the enumerators: kRequest is
    // 2 and gives "request".
    static constexpr const char* kFailureNames[] = {"none", "authentication", "request"};
    hub_.Record("config", "sign-in-completed",
                {{"failure", kFailureNames[static_cast<int>(failure)]}, {"message", message}});
    if (done) done(failure, message);
  });
}

int ConfigurationService::SubscribeFetchCompleted(std::function<void(const ConfigResponse&)> handler) {
  return fetchCompleted_.Subscribe(std::move(handler));
}

void ConfigurationService::UnsubscribeFetchCompleted(int id) {
  fetchCompleted_.Unsubscribe(id);
}

// Picks one of three routes: a thread of its own or a hub worker for a URL, and a hub delay for
// everything else. All of them end in `finish` with either settings or an error. The attributes
// are recorded but do not affect what is fetched.
void ConfigurationService::FetchConfigsAsync(nlohmann::json userAttributes, nlohmann::json appAttributes,
                                             std::function<void(bool ok, const std::string& error)> done) {
  const ConfigServiceProfile& profile = hub_.Profile().configService;
  hub_.Record("config", "fetch",
              {{"source", profile.payloadSource},
               {"userAttributes", std::move(userAttributes)},
               {"appAttributes", std::move(appAttributes)}});

  // Shared so that the completion can be handed across threads without copying the caller's function.
  auto finish = std::make_shared<std::function<void(Result<nlohmann::json>)>>(
      [this, done = std::move(done)](Result<nlohmann::json> settings) {
        // On failure Deliver is skipped, so the previous configuration stays in use and
        // subscribers hear nothing.
        if (!settings) {
          hub_.Record("config", "fetch-failed", {{"error", settings.GetError().message}});
          if (done) done(false, settings.GetError().message);
          return;
        }
        Deliver(std::move(settings).Value());
        if (done) done(true, "");
      });

  // A profile error takes the delayed route below even when the source is a URL, so a simulated
  // failure makes no request.
  if (profile.fetchError.empty() && profile.payloadSource == "url") {
    // Copied here on the main thread because the worker must not read the profile.
    const std::string url = profile.payloadUrl;
    const double timeout = profile.httpTimeoutSeconds;
    // The worker hands its only reference on, so the caller's callback is never destroyed off the main
    // thread.
    if (!fetchHoldsFrames_) {
      // Off the hub's workers, which every frame waits for: the game plays on while the request runs.
      background_.emplace_back([this, finish = std::move(finish), url, timeout]() mutable {
        auto settings = std::make_shared<Result<nlohmann::json>>(HttpGet(url, timeout, &stopping_));
        // The result sits behind a shared pointer so that copying the posted closure copies a
        // pointer, not the settings.
        hub_.PostToMainThread([finish = std::move(finish), settings] { (*finish)(std::move(*settings)); });
      });
      return;
    }
    hub_.RunOnWorker([this, finish = std::move(finish), url, timeout]() mutable {
      // No cancel flag is passed here, so such a request ends only by an answer, an error or its
      // deadline.
      auto settings = std::make_shared<Result<nlohmann::json>>(HttpGet(url, timeout));
      hub_.PostToMainThread([finish = std::move(finish), settings] { (*finish)(std::move(*settings)); });
    });
    return;
  }

  hub_.After(profile.fetchLatencySeconds, [this, finish] {
    const ConfigServiceProfile& current = hub_.Profile().configService;
    const std::string& source = current.payloadSource;
    // Tested first, so a profile error overrides every source.
    if (!current.fetchError.empty()) {
      (*finish)(Error{current.fetchError});
    } else if (source == "embedded") {
      // Without an embedded payload the fetch still succeeds, delivering an empty object, and each
      // lookup then gives its fallback.
      const std::optional<std::string>& embedded = hub_.EmbeddedPayload();
      (*finish)(embedded ? ParseSettings(*embedded, "embedded configuration")
                         : Result<nlohmann::json>(nlohmann::json::object()));
    } else if (source == "inline") {
      (*finish)(ParseSettings(current.payload, "inline configuration"));
    } else if (source == "file") {
      (*finish)(RequireObject(json::ParseFile(current.payloadFile, json::Limits{kMaxPayloadBytes}),
                              "configuration file"));
    } else {
      (*finish)(Error{"unknown payload source \"" + source + "\""});
    }
  });
}

ConfigurationService::~ConfigurationService() {
  // A request still running is cut short rather than waited for.
  stopping_ = true;
  // The flag has to be set before joining: watchers check it about every 20 ms, whereas without it
  // a join could last until the request's own deadline. Joining is required, since destroying a
  // joinable std::thread ends the process.
  for (std::thread& request : background_) request.join();
}

// Expects settings that have already passed RequireObject. The configuration is replaced before
// the event is raised, so handlers that read AppConfig() find the new values, and the record
// precedes whatever the handlers record themselves.
void ConfigurationService::Deliver(nlohmann::json settings) {
  appConfig_ = RuntimeConfig(std::move(settings));
  const ConfigResponse response;
  hub_.Record(
      "config", "fetch-completed",
      {{"origin", response.origin}, {"status", response.status}, {"keys", KeysOf(appConfig_.Settings())}});
  fetchCompleted_.Raise(response);
}

}  // namespace lancer::services
