#pragma once
// Simulation of Adjust: ad revenue and third-party sharing records, each tracked at once. Every report
// is recorded as service "adjust".

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lancer::services {

class ServiceHub;

/// One ad revenue record; parameters keep the order in which they were added.
struct AdjustAdRevenue {
  /// Where the revenue comes from, e.g. "admob_sdk" or "applovin_max_sdk".
  std::string source;
  std::optional<double> revenue;
  std::string currency;
  std::optional<std::string> adRevenueNetwork;
  std::optional<std::string> adRevenueUnit;
  std::optional<std::string> adRevenuePlacement;
  std::vector<std::pair<std::string, std::string>> partnerParameters;

  void SetRevenue(double amount, std::string currencyCode) {
    revenue = amount;
    currency = std::move(currencyCode);
  }
  void AddPartnerParameter(std::string key, std::string value) {
    partnerParameters.emplace_back(std::move(key), std::move(value));
  }
};

/// One data-sharing record: an optional on/off state and granular options per partner, in order.
struct AdjustThirdPartySharing {
  struct Option {
    std::string partner;
    std::string key;
    std::string value;
  };
  std::optional<bool> enabled;
  std::vector<Option> granularOptions;

  void AddGranularOption(std::string partner, std::string key, std::string value) {
    granularOptions.push_back({std::move(partner), std::move(key), std::move(value)});
  }
};

/// Main thread only, as the program calls it.
/// Records: "ad-revenue" {source, revenue, currency, network, unit, placement, partnerParameters},
/// "third-party-sharing" {enabled (null when unset), granularOptions}.
class AdjustService {
 public:
  explicit AdjustService(ServiceHub& hub) : hub_(hub) {}
  AdjustService(const AdjustService&) = delete;
  AdjustService& operator=(const AdjustService&) = delete;

  void TrackAdRevenue(const AdjustAdRevenue& revenue);
  void TrackThirdPartySharing(const AdjustThirdPartySharing& sharing);

 private:
  ServiceHub& hub_;
};

}  // namespace lancer::services
