#pragma once
// Simulation of Google's User Messaging Platform (the consent SDK): consent-information update, the
// consent form and the user's answer in it, and the TCF purpose consents the answer leaves on the device,
// where other ad SDKs (MAX) read them.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lancer::services {

class ServiceHub;
class ConsentForm;

/// Whether the app must ask the user for consent; named, never numbered.
enum class ConsentStatus { kUnknown, kRequired, kNotRequired, kObtained };
/// "unknown", "required", "not required" or "obtained".
std::string_view ConsentStatusName(ConsentStatus status);

/// Forces the region for testing; disabled uses the user's real region (the profile's).
enum class DebugGeography { kDisabled, kEea, kNotEea };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::kDisabled;
  /// Hashed device ids (32 hexadecimal digits) that the debug geography applies to; empty: every device.
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings consentDebugSettings;
};

/// An error of an update, a form load or a form show.
struct FormError {
  static constexpr int kInternal = 1;
  static constexpr int kInvalidOperation = 3;
  int errorCode = kInternal;
  std::string message;
};

/// The TCF purposes the simulated consent string covers (1 to 11).
inline constexpr int kTcfPurposeCount = 11;

/// What the user answers in the consent form.
struct ConsentAnswer {
  /// "accept-all", "reject-all" or "custom".
  std::string answer = "accept-all";
  /// For "custom": the TCF purposes consented to; the others are refused.
  std::vector<std::int32_t> consentedPurposes;
};

/// The consent information of the app on this device. Owned by AdMobSdk (the UMP ships with it) and
/// living as long as the hub. Update, LoadForm and Reset are for the main thread and their callbacks run
/// on the main thread in a later frame pass; the queries are thread-safe.
class ConsentInformation {
 public:
  explicit ConsentInformation(ServiceHub& hub);
  ConsentInformation(const ConsentInformation&) = delete;
  ConsentInformation& operator=(const ConsentInformation&) = delete;

  /// Requests the consent information; `onUpdated` gets no error on success, after which the status and
  /// the form availability are known.
  void Update(const ConsentRequestParameters& request,
              std::function<void(std::optional<FormError>)> onUpdated);
  ConsentStatus GetConsentStatus() const;
  /// Known after a successful update; false before.
  bool IsConsentFormAvailable() const;
  /// Ads may be requested: the status is obtained or not required.
  bool CanRequestAds() const;
  /// Loads a form; `onLoaded` gets the form or an error (no update yet, no form available, or the
  /// profile's load error). A form serves one show.
  void LoadForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded);
  /// Forgets the update and the user's answer (the TCF data too).
  void Reset();

  /// The TCF consent of `purpose` as stored on the device: absent before any answer, outside the GDPR
  /// region, or for a purpose outside 1-11.
  std::optional<bool> PurposeConsent(int purpose) const;
  /// The user's region as the consent SDK found it at the last update (or the profile's before one).
  bool InGdprRegion() const;

  /// Under the profile's answer mode "scripted": the user answers the form on screen; the answer is
  /// applied and the form's dismissal callback runs in a later frame pass. Fails and changes nothing when
  /// no form waits for an answer or `answer` is not one of the three. Main thread.
  std::optional<FormError> AnswerForm(const ConsentAnswer& answer);
  /// A shown form waits for AnswerForm. Main thread.
  bool FormWaitingForAnswer() const { return waiting_.has_value(); }

 private:
  friend class ConsentForm;
  struct WaitingForm {
    std::shared_ptr<ConsentForm> form;  // kept alive while on screen
    std::function<void(std::optional<FormError>)> onDismissed;
  };
  // Main thread, when a shown form is dismissed without error.
  void ApplyAnswer(const ConsentAnswer& answer);

  ServiceHub& hub_;
  mutable std::mutex mutex_;  // guards everything below
  ConsentStatus status_ = ConsentStatus::kUnknown;
  bool updated_ = false;
  bool formAvailable_ = false;
  bool gdprRegion_;
  bool answered_;
  std::array<std::optional<bool>, kTcfPurposeCount> purposes_{};
  std::optional<WaitingForm> waiting_;  // main thread only
};

/// A loaded consent form. Main thread; the dismissal callback runs on the main thread.
class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  /// Made by ConsentInformation::LoadForm.
  explicit ConsentForm(ConsentInformation& information) : information_(information) {}

  /// Shows the form; the user answers after the profile's time and `onDismissed` gets no error, or
  /// the profile's show error (the answer is then not applied). A second show fails at once. Under the
  /// answer mode "scripted" the form waits for ConsentInformation::AnswerForm instead, a show error fails
  /// the show at once, and so does a show while another form waits.
  void Show(std::function<void(std::optional<FormError>)> onDismissed);

 private:
  void ShowScripted(std::function<void(std::optional<FormError>)> onDismissed);

  ConsentInformation& information_;
  bool shown_ = false;
};

}  // namespace lancer::services
