/*
 * Turns the stream of trace events into running totals, then prints them as a text summary or
 * JSON. Observe updates the tables one event at a time, so its results depend on events arriving
 * in order. Ad figures are keyed by network and format, after FormatOf has brought both networks
 * to the same format words. Summary and ToJson only read what Observe gathered and can be called
 * at any point of a run.
 */
#include "sim/run_stats.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <string_view>

namespace lancer::sim {
namespace {

// MAX names its formats in capitals; the summary uses AdMob's words for both networks.
std::string FormatOf(const nlohmann::json& fields) {
  // An event without a format is counted under "?", and a name not listed below passes through
  // unchanged, as AdMob's own words do.
  const std::string format = fields.value("format", std::string("?"));
  if (format == "BANNER") return "banner";
  if (format == "MREC") return "square-banner";
  if (format == "INTER") return "interstitial";
  if (format == "REWARDED") return "rewarded";
  if (format == "APPOPEN") return "app-open";
  return format;
}

bool IsAnalyticsReport(std::string_view source, std::string_view kind) {
  // Views: asked for every event of the trace, which must not copy its names to ask.
  static const std::set<std::pair<std::string_view, std::string_view>> kReports = {
      {"gameanalytics", "design-event"},
      {"gameanalytics", "progression-event"},
      {"gameanalytics", "resource-event"},
      {"gameanalytics", "business-event"},
      {"gameanalytics", "ad-event"},
      {"gameanalytics", "error-event"},
      {"appmetrica", "report-event"},
      {"appmetrica", "ad-revenue"},
      {"appmetrica", "report-error"},
      {"firebase", "log-event"},
      {"adjust", "ad-revenue"},
      {"adjust", "third-party-sharing"},
  };
  return kReports.count({source, kind}) > 0;
}

std::string Fixed(double value, int digits) {
  char text[64];
  // snprintf cuts the text at 63 characters and ends it with a null.
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

}  // namespace

void RunStats::Observe(const TraceEvent& event) {
  // Builds a key such as "admob.load" in the reused buffer; the map copies it only when the key is
  // new.
  countKey_.assign(event.source).append(".").append(event.kind);
  if (auto found = counts_.find(countKey_); found != counts_.end()) {
    ++found->second;
  } else {
    counts_.emplace(countKey_, 1);
  }
  const nlohmann::json& fields = event.fields;
  if (event.source == "admob" || event.source == "max") {
    // An ad view's own timed refresh was not asked for by the app.
    if (event.kind == "load")
      ++(fields.value("refresh", false) ? refreshed_ : requested_)[{event.source, FormatOf(fields)}];
    // Each network reports an impression through its own event: "paid" for AdMob, "revenue" for
    // MAX.
    const bool impression = (event.source == "admob" && event.kind == "paid") ||
                            (event.source == "max" && event.kind == "revenue");
    if (impression) {
      const std::string format = FormatOf(fields);
      ++shown_[{event.source, format}];
      // AdMob gives millionths of a dollar, so 2500 becomes 0.0025; MAX's figure is added as it
      // is.
      revenue_[event.source] +=
          event.source == "admob" ? fields.value("valueMicros", 0.0) / 1e6 : fields.value("revenue", 0.0);
      if (format == "interstitial") {
        // Read before the push below, so the size is the index the new entry will get.
        if (event.source == "admob") lastAdmobInterstitial_ = interstitials_.size();
        interstitials_.push_back(event.real);
      }
    }
    // Paid at the network, destroyed before the app heard of it: not shown, not earned.
    if (event.source == "admob" && event.kind == "paid-lost") {
      const std::string format = FormatOf(fields);
      // Takes back what the "paid" event added above, so that event has to come first or the count
      // drops below zero.
      --shown_[{event.source, format}];
      ++lost_[{event.source, format}];
      const double usd = fields.value("valueMicros", 0.0) / 1e6;
      revenue_[event.source] -= usd;
      lostRevenue_[event.source] += usd;
      if (format == "interstitial" && lastAdmobInterstitial_ < interstitials_.size()) {
        interstitials_.erase(interstitials_.begin() + static_cast<std::ptrdiff_t>(lastAdmobInterstitial_));
        lastAdmobInterstitial_ = interstitials_.size();
      }
    }
  }
  if (IsAnalyticsReport(event.source, event.kind)) ++analytics_[event.source];
  // Puts the event's real time in front, as in "[12.50 s] message".
  const auto line = [&event](std::string text) {
    std::string out = "[";
    out += Fixed(event.real, 2);
    out += " s] ";
    out += text;
    return out;
  };
  // Only the first lines are kept (the summary shows no more), so a long run stays in flat memory.
  const auto keep = [](std::vector<std::string>& lines, std::size_t& count, auto text) {
    // The count rises for each line, but the text is built only when it will be kept: an eleventh
    // warning makes the count 11 and stores nothing.
    if (++count <= kKeptLines) lines.push_back(text());
  };
  if (event.source == "log" && event.kind == "warning")
    keep(warnings_, warningCount_, [&] { return line(fields.value("message", "")); });
  if (event.source == "log" && event.kind == "error")
    keep(errors_, errorCount_, [&] { return line(fields.value("message", "")); });
  if (event.source == "scenario" && event.kind == "step-skipped")
    keep(warnings_, warningCount_,
         [&] { return line(fields.value("step", "") + ": " + fields.value("reason", "")); });
}

std::string RunStats::Summary(const std::string& scenarioName) const {
  std::ostringstream out;
  out << "Scenario: " << scenarioName << "\n";
  out << "Ads (requested / shown, and the ad views' own refreshes):\n";
  // The union of the four tables, so that a format with only refreshes or only losses still gets
  // its row.
  std::set<std::pair<std::string, std::string>> keys;
  for (const auto& [key, count] : requested_) keys.insert(key);
  for (const auto& [key, count] : shown_) keys.insert(key);
  for (const auto& [key, count] : refreshed_) keys.insert(key);
  for (const auto& [key, count] : lost_) keys.insert(key);
  if (keys.empty()) out << "  none\n";
  for (const auto& key : keys) {
    const auto requested = requested_.count(key) ? requested_.at(key) : 0;
    const auto shown = shown_.count(key) ? shown_.at(key) : 0;
    out << "  " << key.first << " " << key.second << ": " << requested << " / " << shown;
    if (refreshed_.count(key)) out << " (refreshes " << refreshed_.at(key) << ")";
    if (lost_.count(key)) out << " (lost " << lost_.at(key) << ")";
    out << "\n";
  }
  out << "Revenue:";
  if (revenue_.empty()) out << " none";
  for (const auto& [network, usd] : revenue_) out << " " << network << " $" << Fixed(usd, 6);
  for (const auto& [network, usd] : lostRevenue_) out << " (" << network << " lost $" << Fixed(usd, 6) << ")";
  out << "\n";
  out << "Interstitials: " << interstitials_.size();
  // A gap needs two impressions; with fewer, the row shows just the count.
  if (interstitials_.size() > 1) {
    // Larger than any real gap, so the first one replaces it.
    double shortest = 1e300;
    double longest = 0;
    for (std::size_t i = 1; i < interstitials_.size(); ++i) {
      const double gap = interstitials_[i] - interstitials_[i - 1];
      shortest = std::min(shortest, gap);
      longest = std::max(longest, gap);
    }
    // The gaps add up to last minus first: times 10, 40 and 100 have gaps 30 and 60, and (100 -
    // 10) / 2 gives the mean 45.
    const double mean = (interstitials_.back() - interstitials_.front()) / double(interstitials_.size() - 1);
    out << ", time between them: shortest " << Fixed(shortest, 2) << " s, mean " << Fixed(mean, 2)
        << " s, longest " << Fixed(longest, 2) << " s";
  }
  out << "\n";
  out << "Analytics reports:";
  if (analytics_.empty()) out << " none";
  for (const auto& [service, count] : analytics_) out << " " << service << " " << count;
  out << "\n";
  const auto list = [&out](const char* title, const std::vector<std::string>& lines, std::size_t count) {
    out << title << ": " << count << "\n";
    for (const std::string& line : lines) out << "  " << line << "\n";
    // With 25 warnings, of which 10 are kept, this prints "... 15 more in trace.jsonl".
    if (count > lines.size()) out << "  ... " << count - lines.size() << " more in trace.jsonl\n";
  };
  list("Warnings", warnings_, warningCount_);
  list("Errors", errors_, errorCount_);
  return out.str();
}

nlohmann::json RunStats::ToJson() const {
  const auto perNetwork = [](const auto& table) {
    // Pair keys become nested objects, such as {"admob": {"banner": 3}}. Starting from an object
    // makes an empty table come out as {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, count] : table) out[key.first][key.second] = count;
    return out;
  };
  nlohmann::json gaps = nlohmann::json::array();
  // Starting at 1 leaves the array empty for zero or one interstitial.
  for (std::size_t i = 1; i < interstitials_.size(); ++i)
    gaps.push_back(interstitials_[i] - interstitials_[i - 1]);
  return {{"requested", perNetwork(requested_)}, {"refreshed", perNetwork(refreshed_)},
          {"shown", perNetwork(shown_)},         {"revenueUsd", revenue_},
          {"lost", perNetwork(lost_)},           {"lostRevenueUsd", lostRevenue_},
          {"interstitialGapsSeconds", gaps},     {"analytics", analytics_},
          {"warnings", warningCount_},           {"errors", errorCount_}};
}

}  // namespace lancer::sim
