#pragma once
// The consent MAX holds when its SDK has initialised: whether the user is in the GDPR region and whether
// every listed TCF purpose is consented, kept in the store and logged.

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace lancer::engine {
class World;
}

namespace lancer::player_services {

/// Class-wide operations only. Main thread only; `world` names the run whose store and SDKs are used.
class ConsentManager {
 public:
  ConsentManager() = delete;

  /// The TCF purposes whose consent makes ads personalised, in the order they are asked.
  static constexpr std::array<int, 7> kPurposes = {1, 2, 3, 4, 7, 9, 10};

  /// Derives and stores "Consent_isEurArea" and "Consent_isPersonalized" from MAX's consent data, then
  /// logs both. Called once the MAX SDK has initialised.
  static void GatherConsent(engine::World& world);
  /// Asks MAX for each listed purpose, logs the answers as '1'/'0' and stores whether all are '1'.
  static void CheckPurpose(engine::World& world);

  /// The user is in the GDPR region, as last gathered; read from and written to the store.
  static bool isEurArea(engine::World& world);
  static void isEurArea(engine::World& world, bool value);
  /// Every listed purpose is consented, as last gathered; read from and written to the store.
  static bool isPersonalized(engine::World& world);
  static void isPersonalized(engine::World& world, bool value);

  /// One character per listed purpose: '1' when `consentOf` reports it consented, '0' when refused or
  /// absent.
  static std::string PurposeAnswers(const std::function<std::optional<bool>(int)>& consentOf);
  /// What the user chose, as the consent SDK left it on the device: the consent status is obtained and
  /// every listed purpose is consented. Any other state counts as consent denied.
  static bool ConsentGranted(engine::World& world);
};

}  // namespace lancer::player_services
