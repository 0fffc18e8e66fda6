#pragma once
// The Firebase client: starts Firebase, fetches and activates its remote config, and holds the values
// read from it; sends the program's Firebase Analytics events and the user's consent.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/instance.h"
#include "platform/services/firebase.h"

namespace lancer::remote_config {

/// Main thread only, except where a member says otherwise. The shared values belong to the run: they
/// start at their defaults when the first handler of a run registers.
class FirebaseHandler : public engine::Component {
 public:
  static inline engine::InstanceSlot<FirebaseHandler> Instance;

  /// Firebase has fetched and activated its values in this run.
  static inline bool RemoteFatched = false;
  /// The Firebase copy of the remote values document, as last read.
  static inline std::string Firebase_Remote_Values_Json;
  /// Firebase value "adTimer", seconds.
  static inline float adTimer = 0;
  /// Firebase value "variationB"; stored, read by nothing.
  static inline bool variationB = false;
  /// Firebase value "CharacterColorChange", truncated; read by nothing.
  static inline int CharacterColorChangeIndex = 0;

  /// The dependency check's verdict; starts as unavailable (other reason). Any thread.
  services::DependencyStatus dependencyStatus() const { return startup_->status.load(); }
  /// Firebase is ready; its log operations send nothing until then. Any thread.
  bool firebaseInitialized() const { return startup_->initialized.load(); }

  /// Reads Firebase's current copy of the document and has the hub apply it.
  void LoadRemoteNow();
  /// Firebase delay mode: starts the hub's delay timer when the document asks for Firebase's "adTimer".
  void ShowFirebaseResponse();

  // ---- Analytics events (defined with the analytics sinks, analytics/firebase_handler_logging.cpp) ----
  /// The event `EventName` without parameters, once Firebase is initialised; before that nothing.
  void Log_MyFireBase_Event(std::string_view EventName);
  /// Firebase's predefined login event, whether or not Firebase is initialised.
  void LogFirebaseEvent();
  /// The event "progress" with the number "percent" = 0.4, once Firebase is initialised; `num` is unused.
  void LogFirebaseEvent(float num);
  /// These build a parameter list ("level" = title, "character" = the value) once Firebase is initialised
  /// but name no event, so nothing is sent.
  void LogFirebaseEvent(std::string_view title);
  void LogFirebaseEvent(std::string_view title, int value);
  void LogFirebaseEvent(std::string_view title, float value);
  void LogFirebaseEvent(std::string_view title, std::string_view strValue);

  // ---- Consent (defined with the analytics events) ----
  /// The last consent status sent to Firebase.
  services::firebase_analytics::ConsentStatus _consentStatus =
      services::firebase_analytics::ConsentStatus::kDenied;
  /// Every consent type sent, with its status; kept for the handler's lifetime.
  std::map<services::firebase_analytics::ConsentType, services::firebase_analytics::ConsentStatus>
      consentdata;
  /// Once Firebase is initialised: all four consent types granted when `ad_Personalization` is '1', else
  /// denied, sent to Firebase Analytics. Before that nothing (and nothing later).
  void SendFirebaseConsentDetail(char ad_Personalization);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Written by the dependency check's continuation on a worker thread.
  struct Startup {
    std::atomic<services::DependencyStatus> status{services::DependencyStatus::kUnavailableOther};
    std::atomic<bool> initialized{false};
  };

  void ConfigFireBase();
  void FetchDataAsync();
  void FetchComplete();
  void GetRemoteData();

  std::shared_ptr<Startup> startup_ = std::make_shared<Startup>();
};

}  // namespace lancer::remote_config
