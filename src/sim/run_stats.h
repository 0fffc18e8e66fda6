#pragma once
// Figures of a run gathered from its trace: counts per kind of event and what the short summary prints.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/trace.h"

namespace lancer::sim {

/// Fed every trace event in order (a Trace consumer); main thread.
class RunStats {
 public:
  void Observe(const TraceEvent& event);

  /// Events per "source.kind", e.g. {"admob.load": 3}.
  const std::map<std::string, std::int64_t, std::less<>>& Counts() const { return counts_; }
  /// Ads asked of a network, per (network, format): "admob"/"max", "banner", "square-banner",
  /// "interstitial", "rewarded", "app-open".
  const std::map<std::pair<std::string, std::string>, std::int64_t>& Requested() const { return requested_; }
  /// Impressions that reached the app (paid events less those lost), per (network, format).
  const std::map<std::pair<std::string, std::string>, std::int64_t>& Shown() const { return shown_; }
  /// Impressions the network recorded as paid whose ad was destroyed before the app received them.
  const std::map<std::pair<std::string, std::string>, std::int64_t>& Lost() const { return lost_; }
  /// US dollars per network, of the impressions that reached the app.
  const std::map<std::string, double>& Revenue() const { return revenue_; }
  /// US dollars per network of the lost impressions.
  const std::map<std::string, double>& LostRevenue() const { return lostRevenue_; }
  /// Real times (scenario seconds) of every interstitial impression, on either network.
  const std::vector<double>& InterstitialTimes() const { return interstitials_; }
  /// Reports sent to each analytics service (events, revenue, errors).
  const std::map<std::string, std::int64_t>& Analytics() const { return analytics_; }
  /// The first kKeptLines log lines of level warning and error (with the scenario's skipped steps among
  /// the warnings), in order, and how many there were in all.
  static constexpr std::size_t kKeptLines = 10;
  const std::vector<std::string>& Warnings() const { return warnings_; }
  const std::vector<std::string>& Errors() const { return errors_; }
  std::size_t WarningCount() const { return warningCount_; }
  std::size_t ErrorCount() const { return errorCount_; }

  /// The short human summary of the run.
  std::string Summary(const std::string& scenarioName) const;
  /// Everything above as JSON (final.json's "counts" and "summary").
  nlohmann::json ToJson() const;

 private:
  std::map<std::string, std::int64_t, std::less<>> counts_;
  std::string countKey_;  // reused: the key of every event is built here
  std::map<std::pair<std::string, std::string>, std::int64_t> requested_;
  std::map<std::pair<std::string, std::string>, std::int64_t> shown_;
  std::map<std::pair<std::string, std::string>, std::int64_t> refreshed_;  // ad views' own timed reloads
  std::map<std::pair<std::string, std::string>, std::int64_t> lost_;
  std::map<std::string, double> revenue_;
  std::map<std::string, double> lostRevenue_;
  std::vector<double> interstitials_;
  std::size_t lastAdmobInterstitial_ = 0;  // index in interstitials_; past the end when none
  std::map<std::string, std::int64_t> analytics_;
  std::vector<std::string> warnings_;
  std::vector<std::string> errors_;
  std::size_t warningCount_ = 0;
  std::size_t errorCount_ = 0;
};

}  // namespace lancer::sim
