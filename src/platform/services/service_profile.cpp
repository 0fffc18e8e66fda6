/*
 * Turns the JSON text of a service profile into a ServiceProfile, and values back into JSON, by
 * way of field tables that tie each key to a struct member and, where the plain type is not
 * enough, to a codec. The codecs check a value before they assign it, so a refused value leaves
 * the member as it was. Each section has its own table, and the root table joins them.
 * ReadServiceProfile parses the text, insists on an object at the root and lays it over a
 * default-built profile; the built-in profile takes the same path once and is then kept.
 */
#include "platform/services/service_profile.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "platform/json/codecs.h"
#include "platform/json/parse.h"
#include "platform/json/value_reader.h"
#include "platform/services/configuration_service.h"
#include "platform/services/default_profile_json.h"

namespace lancer::services {
namespace {

// An explicit null and a key that is left out mean different things. `advertisingId` has a default
// text, so leaving it out keeps that text, while null clears it and gives the "no identifier"
// case.
json::Codec<std::optional<std::string>> OptionalStringCodec() {
  return {
      "string or null",
      [](const nlohmann::json& value, std::optional<std::string>& out) -> std::optional<json::ValueError> {
        if (value.is_null()) {
          out.reset();
          return std::nullopt;
        }
        if (!value.is_string()) return json::WrongType("a string or null", value);
        out = value.get<std::string>();
        return std::nullopt;
      },
      [](const std::optional<std::string>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
      }};
}

// Null clears the member, which stands for "use the host's own figure". A number written with a
// fraction or an exponent, such as 4e9, is held by the JSON library as floating point and is
// refused as a wrong type; 4000000000 is accepted.
json::Codec<std::optional<std::int64_t>> OptionalBytesCodec() {
  return {
      "integer or null",
      [](const nlohmann::json& value, std::optional<std::int64_t>& out) -> std::optional<json::ValueError> {
        if (value.is_null()) {
          out.reset();
          return std::nullopt;
        }
        // Unsigned values must be tested first, because the library's is_number_integer() is true
        // for them as well. Without the range check, 9223372036854775808 (one above the largest
        // int64) would wrap to a negative byte count.
        if (value.is_number_unsigned()) {
          if (value.get<std::uint64_t>() >
              static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return json::ValueError{json::IssueKind::kOutOfRange,
                                    "expected a 64-bit integer, got " + json::DescribeValue(value)};
          }
          out = static_cast<std::int64_t>(value.get<std::uint64_t>());
          return std::nullopt;
        }
        // Only signed integers get this far. The library's parser stores a number as signed when
        // it is written with a minus sign, so no upper range check is needed here.
        if (value.is_number_integer()) {
          out = value.get<std::int64_t>();
          return std::nullopt;
        }
        return json::WrongType("an integer or null", value);
      },
      [](const std::optional<std::int64_t>& value) {
        return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
      }};
}

using TextMap = std::map<std::string, std::string>;

// Numbers and flags are taken as their JSON text, as a remote-config console stores them.
json::Codec<TextMap> TextMapCodec() {
  return {"{key: string, number or bool}",
          [](const nlohmann::json& value, TextMap& out) -> std::optional<json::ValueError> {
            if (!value.is_object()) return json::WrongType("an object", value);
            // Entries gather in a local map, so that one bad item refuses the whole object and
            // leaves `out` untouched instead of half filled.
            TextMap read;
            for (auto it = value.begin(); it != value.end(); ++it) {
              const nlohmann::json& item = it.value();
              if (item.is_string()) {
                read[it.key()] = item.get<std::string>();
              } else if (item.is_number() || item.is_boolean()) {
                // The text is what the JSON library prints, not what the author typed: 30 becomes
                // "30", true becomes "true" and 1.50 becomes "1.5".
                read[it.key()] = item.dump();
              } else {
                json::ValueError error = json::WrongType("a string, number or bool", item);
                // The key is put in front of the message because the error is for the whole map
                // and would not otherwise say which entry was refused.
                error.message = "\"" + it.key() + "\": " + error.message;
                return error;
              }
            }
            // The map is replaced, not merged: keys held before and missing from the object are
            // gone.
            out = std::move(read);
            return std::nullopt;
          },
          [](const TextMap& value) {
            nlohmann::json out = nlohmann::json::object();
            // Every value is written as a string, so a number read as 30 is written back as "30".
            // Reading that again gives the same map.
            for (const auto& [key, text] : value) out[key] = text;
            return out;
          }};
}

// Refused here rather than when fetched: the HTTP client throws for a scheme it does not support.
json::Codec<std::string> PayloadUrlCodec() {
  return {"http:// or https:// URL",
          [](const nlohmann::json& value, std::string& out) -> std::optional<json::ValueError> {
            if (!value.is_string()) return json::WrongType("a string", value);
            const std::string& url = value.get_ref<const std::string&>();
            // Empty is the member's default and means that no URL is set, so it skips the check;
            // otherwise a profile written out with its defaults might not read back.
            if (!url.empty()) {
              if (std::optional<std::string> refused = CheckPayloadUrl(url))
                return json::ValueError{json::IssueKind::kUnknownValue, *refused};
            }
            out = url;
            return std::nullopt;
          },
          [](const std::string& value) { return nlohmann::json(value); }};
}

// The accepted range is left to CheckHttpTimeout, whose message is passed on as the issue. Whole
// numbers are fine: 5 is read as 5.0.
json::Codec<double> HttpTimeoutCodec() {
  return {"number of seconds",
          [](const nlohmann::json& value, double& out) -> std::optional<json::ValueError> {
            if (!value.is_number()) return json::WrongType("a number", value);
            const double seconds = value.get<double>();
            if (std::optional<std::string> refused = CheckHttpTimeout(seconds))
              return json::ValueError{json::IssueKind::kOutOfRange, *refused};
            out = seconds;
            return std::nullopt;
          },
          [](const double& value) { return nlohmann::json(value); }};
}

// The table is a function-local static, as are the other tables below: it is built on the first
// call, once even when threads race for it, and the returned reference stays good until the
// program ends. Each key is checked by itself, so a bad `payloadUrl` is reported even when
// `payloadSource` is not "url".
const json::FieldTable<ConfigServiceProfile>& ConfigServiceTable() {
  using P = ConfigServiceProfile;
  static const json::FieldTable<P> table{
      json::Field("payloadSource", &P::payloadSource),
      json::Field("payloadFile", &P::payloadFile),
      json::Field("payloadUrl", &P::payloadUrl, PayloadUrlCodec()),
      json::Field("payload", &P::payload),
      json::Field("httpTimeoutSeconds", &P::httpTimeoutSeconds, HttpTimeoutCodec()),
      json::Field("initializationError", &P::initializationError),
      json::Field("authenticationError", &P::authenticationError),
      json::Field("signInRequestError", &P::signInRequestError),
      json::Field("fetchError", &P::fetchError),
      json::Field("initializeLatencySeconds", &P::initializeLatencySeconds, json::FiniteNumberCodec()),
      json::Field("signInLatencySeconds", &P::signInLatencySeconds, json::FiniteNumberCodec()),
      json::Field("fetchLatencySeconds", &P::fetchLatencySeconds, json::FiniteNumberCodec()),
  };
  return table;
}

// Because `values` goes through TextMapCodec, {"adTimer": 30} and {"adTimer": "30"} give the same
// entry. `throttledUntil` is plain text and is not checked as a date.
const json::FieldTable<FirebaseProfile>& FirebaseTable() {
  using P = FirebaseProfile;
  static const json::FieldTable<P> table{
      json::Field("dependenciesAvailable", &P::dependenciesAvailable),
      json::Field("dependencyCheckLatencySeconds", &P::dependencyCheckLatencySeconds,
                  json::FiniteNumberCodec()),
      json::Field("fetchOutcome", &P::fetchOutcome),
      json::Field("throttledUntil", &P::throttledUntil),
      json::Field("fetchLatencySeconds", &P::fetchLatencySeconds, json::FiniteNumberCodec()),
      json::Field("activateLatencySeconds", &P::activateLatencySeconds, json::FiniteNumberCodec()),
      json::Field("values", &P::values, TextMapCodec()),
  };
  return table;
}

// Describes one element of the `updates` array; GameAnalyticsTable passes it on as the element's
// table.
const json::FieldTable<GameAnalyticsUpdate>& GameAnalyticsUpdateTable() {
  using P = GameAnalyticsUpdate;
  static const json::FieldTable<P> table{
      json::Field("atSeconds", &P::atSeconds, json::FiniteNumberCodec()),
      json::Field("values", &P::values, TextMapCodec()),
  };
  return table;
}

// `readyAfterSeconds` must not use the non-negative codec, since a value below 0 has a meaning of
// its own: the configs never arrive.
const json::FieldTable<GameAnalyticsProfile>& GameAnalyticsTable() {
  using P = GameAnalyticsProfile;
  static const json::FieldTable<P> table{
      json::Field("readyAfterSeconds", &P::readyAfterSeconds, json::FiniteNumberCodec()),
      json::Field("values", &P::values, TextMapCodec()),
      json::Field("updates", &P::updates, GameAnalyticsUpdateTable()),
  };
  return table;
}

// The three optional members name their codecs so that null is accepted beside the plain value.
const json::FieldTable<AndroidProfile>& AndroidTable() {
  using P = AndroidProfile;
  static const json::FieldTable<P> table{
      json::Field("advertisingId", &P::advertisingId, OptionalStringCodec()),
      json::Field("hasCurrentActivity", &P::hasCurrentActivity),
      json::Field("totalMemoryBytes", &P::totalMemoryBytes, OptionalBytesCodec()),
      json::Field("availableMemoryBytes", &P::availableMemoryBytes, OptionalBytesCodec()),
  };
  return table;
}

const json::FieldTable<ReviewProfile>& ReviewTable() {
  using P = ReviewProfile;
  static const json::FieldTable<P> table{
      json::Field("requestError", &P::requestError),
      json::Field("launchError", &P::launchError),
      json::Field("requestLatencySeconds", &P::requestLatencySeconds, json::FiniteNumberCodec()),
      json::Field("launchLatencySeconds", &P::launchLatencySeconds, json::FiniteNumberCodec()),
  };
  return table;
}

// A text limited to `words`; anything else is reported and leaves the field as it was.
json::Codec<std::string> OneOf(std::vector<std::string> words) {
  std::string form;
  // Builds the description of the accepted form: the words wifi and none give "wifi" | "none",
  // each in its quotes, with no separator before the first.
  for (const std::string& word : words) form += (form.empty() ? "" : " | ") + ("\"" + word + "\"");
  // The reading function holds its own copy of `words`, because the codec lives on in static
  // tables after this call has returned.
  return {
      form,
      [words](const nlohmann::json& value, std::string& out) -> std::optional<json::ValueError> {
        if (!value.is_string()) return json::WrongType("a string", value);
        const std::string& text = value.get_ref<const std::string&>();
        // The match is exact, including case: "Precise" is refused where "precise" is listed.
        if (std::find(words.begin(), words.end(), text) == words.end()) {
          std::string list;
          // Here the words are listed without quotes, so that the refused text stands out: "Wifi"
          // is not one of wifi, carrier, none.
          for (const std::string& word : words) list += (list.empty() ? "" : ", ") + word;
          return json::ValueError{json::IssueKind::kUnknownValue, "\"" + text + "\" is not one of " + list};
        }
        out = text;
        return std::nullopt;
      },
      [](const std::string& value) { return nlohmann::json(value); }};
}

json::Codec<double> ProbabilityCodec() {
  return {"number in [0, 1]",
          [](const nlohmann::json& value, double& out) -> std::optional<json::ValueError> {
            if (!value.is_number()) return json::WrongType("a number", value);
            const double number = value.get<double>();
            // The test is written as "not inside" so that NaN, for which both comparisons are
            // false, is refused too. Both ends belong to the range: 0 and 1 pass, 1.01 and -0.1 do
            // not.
            if (!(number >= 0 && number <= 1)) {
              return json::ValueError{json::IssueKind::kOutOfRange, "not in [0, 1]"};
            }
            out = number;
            return std::nullopt;
          },
          [](const double& value) { return nlohmann::json(value); }};
}

// For durations where a negative number has no special meaning, such as `closeButtonSeconds`. Do
// not use it for `displaySeconds` or `readyAfterSeconds`, where below 0 is a valid choice.
json::Codec<double> NonNegativeSecondsCodec() {
  return {"number of seconds, 0 or more",
          [](const nlohmann::json& value, double& out) -> std::optional<json::ValueError> {
            if (!value.is_number()) return json::WrongType("a number", value);
            const double seconds = value.get<double>();
            // NaN fails the comparison and infinity fails isfinite(), so both are reported along
            // with negative numbers.
            if (!(seconds >= 0 && std::isfinite(seconds))) {
              return json::ValueError{json::IssueKind::kOutOfRange, "must be 0 or more"};
            }
            out = seconds;
            return std::nullopt;
          },
          [](const double& value) { return nlohmann::json(value); }};
}

// One table serves all the ad formats of both AdMob and MAX, so a key added here appears in every
// one of them. It holds no defaults; those come from the members, which is how `rewarded` can
// start at 15 display seconds while `banner` starts at 5.
const json::FieldTable<AdFormatProfile>& AdFormatTable() {
  using P = AdFormatProfile;
  static const json::FieldTable<P> table{
      json::Field("fillRate", &P::fillRate, ProbabilityCodec()),
      json::Field("loadLatencySeconds", &P::loadLatencySeconds, json::FiniteNumberCodec()),
      json::Field("noFillErrorCode", &P::noFillErrorCode),
      json::Field("noFillErrorMessage", &P::noFillErrorMessage),
      json::Field("showError", &P::showError),
      json::Field("revenueUsd", &P::revenueUsd, json::FiniteNumberCodec()),
      json::Field("displaySeconds", &P::displaySeconds, json::FiniteNumberCodec()),
      json::Field("collapsible", &P::collapsible),
      json::Field("refreshSeconds", &P::refreshSeconds, json::FiniteNumberCodec()),
      json::Field("networkName", &P::networkName),
  };
  return table;
}

// `precision` is limited to the four words that its member documents. The format sections all go
// through AdFormatTable and differ only in the defaults of their members.
const json::FieldTable<AdMobProfile>& AdMobTable() {
  using P = AdMobProfile;
  static const json::FieldTable<P> table{
      json::Field("initializeLatencySeconds", &P::initializeLatencySeconds, json::FiniteNumberCodec()),
      json::Field("closeButtonSeconds", &P::closeButtonSeconds, NonNegativeSecondsCodec()),
      json::Field("banner", &P::banner, AdFormatTable()),
      json::Field("squareBanner", &P::squareBanner, AdFormatTable()),
      json::Field("interstitial", &P::interstitial, AdFormatTable()),
      json::Field("rewarded", &P::rewarded, AdFormatTable()),
      json::Field("appOpen", &P::appOpen, AdFormatTable()),
      json::Field("currencyCode", &P::currencyCode),
      json::Field("precision", &P::precision,
                  OneOf({"unknown", "estimated", "publisher-provided", "precise"})),
      json::Field("rewardType", &P::rewardType),
      json::Field("rewardAmount", &P::rewardAmount),
      json::Field("inspectorError", &P::inspectorError),
  };
  return table;
}

// MAX has its own table because its keys differ from AdMob's: it has `mrec` in place of
// `squareBanner` and `rewardLabel` in place of `rewardType`, and it takes no currency, precision
// or inspector keys.
const json::FieldTable<MaxProfile>& MaxTable() {
  using P = MaxProfile;
  static const json::FieldTable<P> table{
      json::Field("initializeLatencySeconds", &P::initializeLatencySeconds, json::FiniteNumberCodec()),
      json::Field("closeButtonSeconds", &P::closeButtonSeconds, NonNegativeSecondsCodec()),
      json::Field("banner", &P::banner, AdFormatTable()),
      json::Field("mrec", &P::mrec, AdFormatTable()),
      json::Field("interstitial", &P::interstitial, AdFormatTable()),
      json::Field("rewarded", &P::rewarded, AdFormatTable()),
      json::Field("appOpen", &P::appOpen, AdFormatTable()),
      json::Field("rewardLabel", &P::rewardLabel),
      json::Field("rewardAmount", &P::rewardAmount),
  };
  return table;
}

// There is no rule across keys: `consentedPurposes` is read whatever `answer` says, though it only
// counts for "custom".
const json::FieldTable<ConsentProfile>& ConsentTable() {
  using P = ConsentProfile;
  static const json::FieldTable<P> table{
      json::Field("gdprRegion", &P::gdprRegion),
      json::Field("answeredBefore", &P::answeredBefore),
      json::Field("answer", &P::answer, OneOf({"accept-all", "reject-all", "custom"})),
      json::Field("consentedPurposes", &P::consentedPurposes),
      json::Field("formAvailable", &P::formAvailable),
      json::Field("updateError", &P::updateError),
      json::Field("loadFormError", &P::loadFormError),
      json::Field("showFormError", &P::showFormError),
      json::Field("updateLatencySeconds", &P::updateLatencySeconds, json::FiniteNumberCodec()),
      json::Field("loadFormLatencySeconds", &P::loadFormLatencySeconds, json::FiniteNumberCodec()),
      json::Field("answerSeconds", &P::answerSeconds, json::FiniteNumberCodec()),
      json::Field("answerMode", &P::answerMode, OneOf({"timed", "scripted"})),
  };
  return table;
}

// Shared by the starting state and the later changes, so a status word added here is accepted in
// both places.
const json::Codec<std::string>& ConnectivityStatusCodec() {
  static const json::Codec<std::string> codec = OneOf({"connected", "pending", "no-dns", "walled-garden"});
  return codec;
}

const json::Codec<std::string>& ReachabilityCodec() {
  static const json::Codec<std::string> codec = OneOf({"wifi", "carrier", "none"});
  return codec;
}

// ConnectivityChange has its own defaults, "connected" and "wifi", and nothing in this table
// carries over the state of an earlier change. A change that should keep the device on "carrier"
// has to say so.
const json::FieldTable<ConnectivityChange>& ConnectivityChangeTable() {
  using P = ConnectivityChange;
  static const json::FieldTable<P> table{
      json::Field("atSeconds", &P::atSeconds, json::FiniteNumberCodec()),
      json::Field("status", &P::status, ConnectivityStatusCodec()),
      json::Field("reachability", &P::reachability, ReachabilityCodec()),
  };
  return table;
}

const json::FieldTable<ConnectivityProfile>& ConnectivityTable() {
  using P = ConnectivityProfile;
  static const json::FieldTable<P> table{
      json::Field("status", &P::status, ConnectivityStatusCodec()),
      json::Field("reachability", &P::reachability, ReachabilityCodec()),
      json::Field("checkLatencySeconds", &P::checkLatencySeconds, json::FiniteNumberCodec()),
      json::Field("changes", &P::changes, ConnectivityChangeTable()),
  };
  return table;
}

}  // namespace

// The section tables are built by the calls inside this initialiser, so they exist before the root
// does, whatever the order of static initialisation elsewhere. A section table must not call back
// into this function, as that would re-enter a static that is still being built.
const json::FieldTable<ServiceProfile>& ServiceProfileTable() {
  using P = ServiceProfile;
  static const json::FieldTable<P> table{
      json::Field("seed", &P::seed, json::SeedCodec()),
      json::Field("platform", &P::platform),
      json::Field("configService", &P::configService, ConfigServiceTable()),
      json::Field("firebase", &P::firebase, FirebaseTable()),
      json::Field("gameAnalytics", &P::gameAnalytics, GameAnalyticsTable()),
      json::Field("android", &P::android, AndroidTable()),
      json::Field("admob", &P::admob, AdMobTable()),
      json::Field("max", &P::max, MaxTable()),
      json::Field("consent", &P::consent, ConsentTable()),
      json::Field("review", &P::review, ReviewTable()),
      json::Field("connectivity", &P::connectivity, ConnectivityTable()),
  };
  return table;
}

// There are two levels of failure. Broken JSON or a root that is not an object gives an Error and
// no profile; a bad field only adds to `issues`, and the result is still a success. A caller that
// wants a faultless document must check both.
Result<ServiceProfile> ReadServiceProfile(std::string_view text, json::Diagnostics& issues) {
  Result<nlohmann::json> parsed = json::Parse(text);
  if (!parsed) return Error{parsed.GetError().message};
  if (!parsed.Value().is_object()) {
    // Leading whitespace is skipped so that the position is that of the root value: for a newline,
    // two spaces and [1], the offset is 3, the bracket.
    const json::TextPosition at = json::LineColumn(text, text.find_first_not_of(" \t\r\n"));
    return Error{"line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                 ": the root is " + json::DescribeValue(parsed.Value()) + ", not an object"};
  }
  // Starts from the struct's own defaults, not from the shipped profile, so a key missing from the
  // text gets the value given in the header.
  ServiceProfile profile;
  ServiceProfileTable().ReadOver(profile, parsed.Value(), issues);
  return profile;
}

// The embedded text is parsed on the first call only. Callers get a copy, which they can change
// without touching the kept one.
ServiceProfile DefaultServiceProfile() {
  static const ServiceProfile shipped = [] {
    json::Diagnostics issues;
    Result<ServiceProfile> read = ReadServiceProfile(kDefaultServiceProfileJson, issues);
    // Stops a debug build on any issue at all, even one unknown key. With NDEBUG the check is
    // gone: field issues are passed over, and unreadable text falls back to the struct defaults on
    // the next line.
    assert(read.Ok() && issues.Empty() && "the shipped service profile must read cleanly");
    return read.Ok() ? std::move(read).Value() : ServiceProfile{};
  }();
  return shipped;
}

}  // namespace lancer::services
