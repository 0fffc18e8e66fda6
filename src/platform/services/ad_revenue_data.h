#pragma once
// What the ad SDKs hand over with a paid impression: AdMob's paid value and MAX's ad info. The ad
// network simulations fill them; the analytics sinks read them.

#include <cstdint>
#include <string>

namespace lancer::services {

/// AdMob's paid value of one impression.
struct AdValue {
  enum class PrecisionType { kUnknown, kEstimated, kPublisherProvided, kPrecise };
  /// The revenue in millionths of `currencyCode`.
  std::int64_t valueMicros = 0;
  std::string currencyCode = "USD";
  PrecisionType precision = PrecisionType::kUnknown;
};

/// MAX's description of a loaded or paid ad.
struct AdInfo {
  std::string adUnitIdentifier;
  /// The format's name as MAX writes it: "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN".
  std::string adFormat;
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  /// The impression's revenue in US dollars.
  double revenue = 0;
  std::string revenuePrecision;
};

}  // namespace lancer::services
