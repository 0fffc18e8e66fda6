/*
 * Simulates the consent round trip: a request is recorded on the hub, and its outcome arrives in a
 * delayed hub callback. Update has to succeed before LoadForm yields a form, and showing that form
 * leads to ApplyAnswer, which stores the purposes and the new status. The answer comes from the
 * profile after a delay or, in scripted mode, from AnswerForm while the form sits in waiting_. The
 * state that queries read is changed under mutex_, which is released before recording or calling
 * back, so a callback may use the queries without deadlock.
 */
#include "platform/services/consent_sdk.h"

#include <algorithm>

#include "platform/services/service_hub.h"

namespace lancer::services {
namespace {

ConsentAnswer ProfileAnswer(const ConsentProfile& profile) {
  return ConsentAnswer{profile.answer, profile.consentedPurposes};
}

bool KnownAnswer(const std::string& answer) {
  return answer == "accept-all" || answer == "reject-all" || answer == "custom";
}

// Purposes count from 1 and slots from 0, so purpose 3 lands in slot 2. Each slot gets true or
// false, which leaves an absent value to mean that no answer is stored. A custom list of 1 and 3
// sets slots 0 and 2 to true and the rest to false; a listed number outside the range matches
// nothing. Text other than "accept-all" and "custom" refuses every purpose.
std::array<std::optional<bool>, kTcfPurposeCount> AnswerPurposes(const ConsentAnswer& answer) {
  std::array<std::optional<bool>, kTcfPurposeCount> purposes{};
  for (int purpose = 1; purpose <= kTcfPurposeCount; ++purpose) {
    bool consented = answer.answer == "accept-all";
    if (answer.answer == "custom") {
      consented = std::find(answer.consentedPurposes.begin(), answer.consentedPurposes.end(), purpose) !=
                  answer.consentedPurposes.end();
    }
    purposes[static_cast<std::size_t>(purpose - 1)] = consented;
  }
  return purposes;
}

// A custom answer of purposes 1 and 3 reads "10100000000"; with no answer stored the text is
// eleven dashes.
std::string PurposeText(const std::array<std::optional<bool>, kTcfPurposeCount>& purposes) {
  std::string text;
  for (const auto& purpose : purposes) text += !purpose ? '-' : (*purpose ? '1' : '0');
  return text;
}

}  // namespace

std::string_view ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::kUnknown:
      return "unknown";
    case ConsentStatus::kRequired:
      return "required";
    case ConsentStatus::kNotRequired:
      return "not required";
    case ConsentStatus::kObtained:
      return "obtained";
  }
  return "unknown";
}

// The status stays unknown even when an earlier answer is restored. PurposeConsent can thus return
// values while CanRequestAds is still false; a successful Update turns answered_ into a status.
ConsentInformation::ConsentInformation(ServiceHub& hub)
    : hub_(hub),
      gdprRegion_(hub.Profile().consent.gdprRegion),
      answered_(hub.Profile().consent.answeredBefore) {
  // An answer from an earlier run is on the device before this run asks anything.
  if (answered_ && gdprRegion_) purposes_ = AnswerPurposes(ProfileAnswer(hub.Profile().consent));
}

void ConsentInformation::Update(const ConsentRequestParameters& request,
                                std::function<void(std::optional<FormError>)> onUpdated) {
  const ConsentProfile& profile = hub_.Profile().consent;
  const DebugGeography geography = request.consentDebugSettings.debugGeography;
  hub_.Record("consent", "update",
              {{"tagForUnderAgeOfConsent", request.tagForUnderAgeOfConsent},
               {"debugGeography", geography == DebugGeography::kEea      ? "eea"
                                  : geography == DebugGeography::kNotEea ? "not-eea"
                                                                         : "disabled"},
               // A device's hash identifies it: only how many were given is recorded.
               {"testDevices", request.consentDebugSettings.testDeviceHashedIds.size()}});
  // The request may be gone when this runs, so the geography is copied in. The profile is read
  // afresh, which makes the error and the form availability those of the moment of completion.
  hub_.After(profile.updateLatencySeconds, [this, geography, onUpdated = std::move(onUpdated)] {
    const ConsentProfile& answers = hub_.Profile().consent;
    // Returning before any state is touched keeps the status and form availability of an earlier
    // successful update in force.
    if (!answers.updateError.empty()) {
      hub_.Record("consent", "update-failed", {{"error", answers.updateError}});
      if (onUpdated) onUpdated(FormError{FormError::kInternal, answers.updateError});
      return;
    }
    ConsentStatus status;
    {
      std::lock_guard lock(mutex_);
      // The region must be settled before the status derived from it: a forced kNotEea gives "not
      // required" even when an answer exists.
      if (geography != DebugGeography::kDisabled) gdprRegion_ = geography == DebugGeography::kEea;
      updated_ = true;
      formAvailable_ = answers.formAvailable;
      status_ = !gdprRegion_ ? ConsentStatus::kNotRequired
                             : (answered_ ? ConsentStatus::kObtained : ConsentStatus::kRequired);
      // Copied out so that the record below needs no unguarded read of status_.
      status = status_;
    }
    hub_.Record("consent", "updated",
                {{"status", ConsentStatusName(status)}, {"formAvailable", answers.formAvailable}});
    if (onUpdated) onUpdated(std::nullopt);
  });
}

ConsentStatus ConsentInformation::GetConsentStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool ConsentInformation::IsConsentFormAvailable() const {
  std::lock_guard lock(mutex_);
  return formAvailable_;
}

bool ConsentInformation::CanRequestAds() const {
  std::lock_guard lock(mutex_);
  return status_ == ConsentStatus::kObtained || status_ == ConsentStatus::kNotRequired;
}

bool ConsentInformation::InGdprRegion() const {
  std::lock_guard lock(mutex_);
  return gdprRegion_;
}

std::optional<bool> ConsentInformation::PurposeConsent(int purpose) const {
  // Without this check purpose 0 would become index -1, which wraps to a huge unsigned value and
  // reads outside the array.
  if (purpose < 1 || purpose > kTcfPurposeCount) return std::nullopt;
  std::lock_guard lock(mutex_);
  return purposes_[static_cast<std::size_t>(purpose - 1)];
}

void ConsentInformation::LoadForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
  hub_.Record("consent", "load-form");
  // The conditions are tested when the latency has passed, not at the call: an Update that
  // completes in between counts, and a Reset in between makes the load fail.
  hub_.After(hub_.Profile().consent.loadFormLatencySeconds, [this, onLoaded = std::move(onLoaded)] {
    std::optional<FormError> error;
    {
      std::lock_guard lock(mutex_);
      if (!updated_) {
        error = FormError{FormError::kInvalidOperation, "Consent information has not been updated."};
      } else if (!formAvailable_) {
        error = FormError{FormError::kInvalidOperation, "No available form can be built."};
      }
    }
    // The profile's error is used just when the load would otherwise succeed, so a missing update
    // or form is reported first.
    if (!error && !hub_.Profile().consent.loadFormError.empty()) {
      error = FormError{FormError::kInternal, hub_.Profile().consent.loadFormError};
    }
    if (error) {
      hub_.Record("consent", "load-form-failed",
                  {{"errorCode", error->errorCode}, {"error", error->message}});
      if (onLoaded) onLoaded(nullptr, std::move(error));
      return;
    }
    hub_.Record("consent", "form-loaded");
    // Show calls shared_from_this, which throws unless a shared_ptr owns the form.
    if (onLoaded) onLoaded(std::make_shared<ConsentForm>(*this), std::nullopt);
  });
}

void ConsentInformation::Reset() {
  {
    std::lock_guard lock(mutex_);
    status_ = ConsentStatus::kUnknown;
    updated_ = false;
    formAvailable_ = false;
    // With the answer forgotten, the next successful Update inside the region gives "required"
    // again instead of "obtained".
    answered_ = false;
    purposes_ = {};
  }
  hub_.Record("consent", "reset");
}

std::optional<FormError> ConsentInformation::AnswerForm(const ConsentAnswer& answer) {
  std::optional<FormError> error;
  // The text is checked first, so a misspelt answer is reported as such even when no form waits.
  // Either refusal leaves waiting_ alone, and a form on screen can still be answered.
  if (!KnownAnswer(answer.answer)) {
    error = FormError{FormError::kInvalidOperation, "Unknown answer \"" + answer.answer + "\"."};
  } else if (!waiting_) {
    error = FormError{FormError::kInvalidOperation, "No consent form is waiting for an answer."};
  }
  if (error) {
    hub_.Record("consent", "answer-refused", {{"answer", answer.answer}, {"error", error->message}});
    return error;
  }
  WaitingForm waiting = std::move(*waiting_);
  // Moving the value out leaves the optional engaged, so it has to be reset. Doing so now rather
  // than in the callback makes a second AnswerForm in the meantime fail, and lets another form be
  // shown.
  waiting_.reset();
  hub_.Record("consent", "form-answered", {{"answer", answer.answer}});
  hub_.After(0, [this, answer, waiting = std::move(waiting)] {
    // The answer is applied before the dismissal callback, which can then read the new status and
    // purposes.
    ApplyAnswer(answer);
    if (waiting.onDismissed) waiting.onDismissed(std::nullopt);
  });
  return std::nullopt;
}

void ConsentInformation::ApplyAnswer(const ConsentAnswer& answer) {
  std::string purposes;
  ConsentStatus status;
  {
    std::lock_guard lock(mutex_);
    answered_ = true;
    // Outside the GDPR region the form writes no TCF string.
    if (gdprRegion_) {
      purposes_ = AnswerPurposes(answer);
      status_ = ConsentStatus::kObtained;
    }
    purposes = PurposeText(purposes_);
    status = status_;
  }
  hub_.Record("consent", "form-dismissed",
              {{"answer", answer.answer}, {"status", ConsentStatusName(status)}, {"purposes", purposes}});
}

void ConsentForm::Show(std::function<void(std::optional<FormError>)> onDismissed) {
  ServiceHub& hub = information_.hub_;
  if (shown_) {
    hub.Record("consent", "show-form-failed", {{"error", "already shown"}});
    hub.After(0, [onDismissed = std::move(onDismissed)] {
      if (onDismissed)
        onDismissed(FormError{FormError::kInvalidOperation, "The form has already been shown."});
    });
    return;
  }
  // Set before the outcome is known: a form whose show fails is used up too, and another attempt
  // needs a new LoadForm.
  shown_ = true;
  if (hub.Profile().consent.answerMode == "scripted") return ShowScripted(std::move(onDismissed));
  hub.Record("consent", "show-form");
  hub.After(hub.Profile().consent.answerSeconds,
            [self = shared_from_this(), onDismissed = std::move(onDismissed)] {
              ConsentInformation& information = self->information_;
              const std::string& error = information.hub_.Profile().consent.showFormError;
              if (!error.empty()) {
                information.hub_.Record("consent", "show-form-failed", {{"error", error}});
                if (onDismissed) onDismissed(FormError{FormError::kInternal, error});
                return;
              }
              information.ApplyAnswer(ProfileAnswer(information.hub_.Profile().consent));
              if (onDismissed) onDismissed(std::nullopt);
            });
}

void ConsentForm::ShowScripted(std::function<void(std::optional<FormError>)> onDismissed) {
  ServiceHub& hub = information_.hub_;
  std::optional<FormError> error;
  if (information_.waiting_) {
    // One form on screen at a time, as on the device.
    error = FormError{FormError::kInvalidOperation, "Another consent form is on screen."};
  } else if (!hub.Profile().consent.showFormError.empty()) {
    error = FormError{FormError::kInternal, hub.Profile().consent.showFormError};
  }
  if (error) {
    hub.Record("consent", "show-form-failed", {{"error", error->message}});
    // The error is copied into the closure because the local one ends with this function, before
    // the callback runs.
    hub.After(0, [error = *error, onDismissed = std::move(onDismissed)] {
      if (onDismissed) onDismissed(error);
    });
    return;
  }
  hub.Record("consent", "show-form", {{"awaitsAnswer", true}});
  // Nothing is scheduled here: onDismissed rests in waiting_ for as long as it takes AnswerForm to
  // collect it.
  information_.waiting_ = ConsentInformation::WaitingForm{shared_from_this(), std::move(onDismissed)};
}

}  // namespace lancer::services
